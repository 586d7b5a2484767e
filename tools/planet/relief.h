// The large landforms: the crustal dichotomy between southern highlands and
// northern plains, the great volcanic rise with its shield volcanoes, the long
// canyon system east of it with its outflow channels, the large impact basins,
// and the rough texture of the ground at every scale.
#pragma once

#include "planet_layers.h"

void addLandforms(PlanetLayers& layers);
