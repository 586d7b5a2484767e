// The polar caps: a large bright northern cap cut by spiral troughs and
// ringed by dark dunes, and a smaller southern cap set off the pole; both sit
// on domes of layered deposits.
#pragma once

#include "planet_layers.h"

void addPolarCaps(PlanetLayers& layers);
