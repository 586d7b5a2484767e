// The shield volcanoes at their real places and sizes: Olympus Mons with its
// basal cliff and aureole, the three Tharsis Montes, Alba Mons, the Elysium
// group and the smaller tholi, each with its summit caldera of nested pits.
#pragma once

#include "tools/planet/areography.h"
#include "tools/planet/planet_layers.h"

void addVolcanoes(PlanetLayers& layers);

std::vector<Landmark> volcanoLandmarks();
