// The planet's ground before its landmarks: the dichotomy between the old,
// high southern highlands and the low, smooth northern plains with the
// fretted scarp between them, the broad volcanic rises of Tharsis and
// Elysium, and the texture of the ground at every scale the maps show.
#pragma once

#include "tools/planet/planet_layers.h"

// Elevation in km of the large-scale shape alone (no texture): what the
// landmarks are built on.
double regionalHeight(Vec3 p);

// 0 on the northern plains, 1 on the southern highlands.
double highlandAt(Vec3 p);

void addTerrain(PlanetLayers& layers);
