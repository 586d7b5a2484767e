// The planet's two maps read back from the files the build generated, so
// every picture of the planet shows exactly what the renderer will load.
#pragma once

#include "tools/lib/planet_view.h"

#include <string>

// Reads planet_colour.dds and planet_normal.jpg from `directory`.
PlanetMaps loadPlanetMaps(const std::string& directory);
