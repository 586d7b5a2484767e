// The planet model: everything the colour map, the normal map and every
// picture of the planet are made from, one value per texel of the grid.
#pragma once

#include "tools/lib/sphere_grid.h"

// The planet's radius in kilometres; heights are in kilometres too.
constexpr double kPlanetRadius = 3390.0;

struct PlanetLayers {
    explicit PlanetLayers(const SphereGrid& grid) :
        grid(grid), height(size(), 0), dark(size(), 0), dust(size(), 0), ice(size(), 0), floor(size(), 0), young(size(), 0)
    {
    }
    size_t size() const { return size_t(grid.width()) * size_t(grid.height()); }

    const SphereGrid& grid;
    Field height;  // km above the mean radius
    Field dark;    // 0..1: dark basaltic sand and rock showing through the dust
    Field dust;    // 0..1: bright fresh dust (volcano flanks, basin floors)
    Field ice;     // 0..1: water and carbon dioxide frost of the polar caps
    Field floor;   // 0..1: floors of canyons and channels (layered, reddish deposits)
    Field young;   // 0..1: lava-covered ground too young to have gathered many craters
};
