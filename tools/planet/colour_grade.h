// The ground's colours as the colour map stores them. The scene shows at
// most half of a texel's value on the lit side, so the map spends its whole
// range: the dust-covered lands orange and bright, the dark markings
// grey-brown with very dark cores, the brightest ground just short of
// saturation.
#pragma once

#include "tools/lib/image.h"

// `c`: the model's colour of bare ground (no ice), 0..1 per channel.
Rgb gradeGround(Rgb c);
