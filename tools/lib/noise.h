// Gradient noise on points of space, so that fields evaluated on the sphere
// have no seam at u = 0/1 and no pinching at the poles.
#pragma once

#include "tools/lib/vec3.h"

// One octave in about [-1, 1]; `seed` selects an independent field (0..255).
float noise3(Vec3 p, int seed);

// Sum of `octaves` octaves, each at twice the frequency and `gain` times the
// amplitude of the one before, normalised to about [-1, 1].
float fbm3(Vec3 p, int octaves, float gain, int seed);

// Sharp-crested noise in [0, 1] (1 along the ridges), summed like fbm3.
float ridged3(Vec3 p, int octaves, float gain, int seed);
