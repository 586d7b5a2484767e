// Impact craters at every scale the maps can show: a power-law population
// (many small, few large), crowded in patches on the old southern
// highlands, scarce on the northern plains and the young lava; each with its
// bowl or flat floor, raised rim, bright or dark ejecta and, when large, a
// central peak; old ones worn down or buried to ghosts, fresh ones crisp.
#pragma once

#include "planet_layers.h"

#include <cstdint>

void addCraters(PlanetLayers& layers, uint64_t seed);
