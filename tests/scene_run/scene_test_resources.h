// Identifiers of the scene tests' own resources, clear of the program's.
#pragma once

#define BROKEN_PLANET_PROGRAMS 9420 /* the planet's shader text, broken */
