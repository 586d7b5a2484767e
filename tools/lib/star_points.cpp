#include "star_points.h"

#include "rng.h"

#include <algorithm>
#include <cmath>

namespace {

Rgb starTint(double t)
{
    // From hot blue-white through white to cool orange.
    const Rgb blue{0.75f, 0.85f, 1.0f}, white{1.0f, 1.0f, 1.0f}, orange{1.0f, 0.82f, 0.62f};
    return t < 0.5 ? mix(blue, white, float(t * 2)) : mix(white, orange, float(t * 2 - 1));
}

}  // namespace

void drawStarPoints(Image& image, int count, uint64_t seed)
{
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        double x = rng.uniform() * image.width(), y = rng.uniform() * image.height();
        double brightness = 0.08 + 0.9 * std::pow(rng.uniform(), 6.0);
        Rgb tint = starTint(rng.uniform());
        // A small Gaussian footprint keeps the star's centre between pixels.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                int px = int(x) + dx, py = int(y) + dy;
                if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) continue;
                double ox = px + 0.5 - x, oy = py + 0.5 - y;
                float w = float(brightness * std::exp(-(ox * ox + oy * oy) / 0.35));
                float* p = image.pixel(px, py);
                p[0] = std::min(1.0f, p[0] + tint.r * w);
                p[1] = std::min(1.0f, p[1] + tint.g * w);
                p[2] = std::min(1.0f, p[2] + tint.b * w);
            }
        }
    }
}
