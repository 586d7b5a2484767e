// Cellular noise: space broken into cells around one jittered point per unit
// cube, for landforms made of discrete pieces (mesas, the blocks of chaotic
// terrain, the knobs of fretted ground).
#pragma once

#include "tools/lib/vec3.h"

#include <cstdint>

struct CellSample {
    double edge;  // distance to the border with the next cell, in cell units (0 on the border, ~0.5 deep inside)
    double id;    // 0..1, the same for every point of one cell
};

CellSample cells3(Vec3 p, uint64_t seed);
