// The great impact basins: Hellas with the planet's lowest floor, Argyre
// ringed by massifs, Isidis opening onto the northern plains, and the buried
// Utopia under them; each with its floor at its published elevation.
#pragma once

#include "tools/planet/areography.h"
#include "tools/planet/planet_layers.h"

void addBasins(PlanetLayers& layers);

std::vector<Landmark> basinLandmarks();
