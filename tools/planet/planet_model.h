// The whole planet model in one call, and the places it draws, for pictures
// and checks that name them.
#pragma once

#include "tools/planet/areography.h"
#include "tools/planet/planet_layers.h"

// Fills every layer of `layers` (any grid size; the maps use 4096 x 2048).
void buildPlanet(PlanetLayers& layers);

std::vector<Landmark> planetLandmarks();
