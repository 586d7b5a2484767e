// Impact craters at every scale the maps can show: a power-law population
// (many small, few large), crowded in patches on the old southern
// highlands, scarce on the northern plains and the young lava; each with its
// bowl or flat floor, raised rim and, when large, a central peak; old ones
// worn down or buried to ghosts, fresh ones crisp; dune fields on their
// floors and wind streaks behind them. The large named craters sit at their
// real places, and only the few young ones throw bright rays.
#pragma once

#include "tools/planet/albedo_regions.h"
#include "tools/planet/areography.h"
#include "tools/planet/planet_layers.h"

#include <cstdint>

void addCraters(PlanetLayers& layers, const AlbedoChart& chart, uint64_t seed);

std::vector<Landmark> craterLandmarks();

// The large named craters the model places, with their diameters in km.
struct CraterSite {
    std::string name;
    double lat, lon, diameterKm;
};
std::vector<CraterSite> namedCraterSites();
