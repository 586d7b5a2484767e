#include "tools/lib/noise.h"

#include <cmath>

#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>

float noise3(Vec3 p, int seed)
{
    return stb_perlin_noise3_seed(float(p.x), float(p.y), float(p.z), 0, 0, 0, seed);
}

float fbm3(Vec3 p, int octaves, float gain, int seed)
{
    float sum = 0, amplitude = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave is a different field and slightly rotated, so the
        // lattices of the octaves do not line up.
        sum += amplitude * noise3(p, (seed + i * 17) & 255);
        norm += amplitude;
        amplitude *= gain;
        p = Vec3{p.x * 1.6 + p.z * 1.2, p.y * 2.0, p.z * 1.6 - p.x * 1.2} + Vec3{3.1, 7.7, 1.9};
    }
    return sum / norm;
}

float ridged3(Vec3 p, int octaves, float gain, int seed)
{
    float sum = 0, amplitude = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        float n = 1.0f - std::fabs(noise3(p, (seed + i * 29) & 255));
        sum += amplitude * n * n;
        norm += amplitude;
        amplitude *= gain;
        p = Vec3{p.x * 1.6 + p.z * 1.2, p.y * 2.0, p.z * 1.6 - p.x * 1.2} + Vec3{5.3, 2.9, 8.1};
    }
    return sum / norm;
}
