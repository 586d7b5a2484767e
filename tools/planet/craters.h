// Impact craters at every scale the maps can show: a power-law population
// (many small, few large), denser on the old southern highlands, each with
// its bowl or flat floor, raised rim, ejecta blanket and, when large, a
// central peak; old ones worn down, fresh ones crisp.
#pragma once

#include "planet_layers.h"

#include <cstdint>

void addCraters(PlanetLayers& layers, uint64_t seed);
