// Valles Marineris along its real course, from the maze of Noctis
// Labyrinthus on the Tharsis rise east through Ius, Melas, Candor, Ophir and
// Coprates to Capri and Eos, where it ends in chaotic terrain; and the outflow
// channels that run from the chaos north into Chryse Planitia.
#pragma once

#include "tools/planet/areography.h"
#include "tools/planet/planet_layers.h"

void addCanyons(PlanetLayers& layers);

std::vector<Landmark> canyonLandmarks();
