// The resampling kernels behind resample(): simple ones for point and bilinear
// sampling, and integer fast paths for the ratios mip chains and the planet's sizes
// use (each dimension halved or kept), where the general filter would be slow.
#pragma once

#include "d3dx/pixel_rect.h"

namespace d3dx {

void resamplePoint(ConstPixelRect source, PixelRect target);
void resampleLinear(ConstPixelRect source, PixelRect target);

// True when each dimension of target is half that of source or the same.
bool halvesOrKeeps(ConstPixelRect source, PixelRect target);
// These two require halvesOrKeeps.
void halveWithBox(ConstPixelRect source, PixelRect target);
void halveWithTent(ConstPixelRect source, PixelRect target);

} // namespace d3dx
