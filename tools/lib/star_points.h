// Point stars drawn straight into a picture: for the small views whose
// background is a patch of black sky.
#pragma once

#include "image.h"

#include <cstdint>

// Scatters `count` stars with many brightnesses (most faint, a few bright)
// and slight blue-white to yellow-orange tints.
void drawStarPoints(Image& image, int count, uint64_t seed);
