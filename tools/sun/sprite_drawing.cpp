#include "tools/sun/sprite_drawing.h"

#include "tools/lib/parallel.h"

#include <algorithm>
#include <cmath>

Image drawSprite(int size, int channels, const std::function<void(double x, double y, float* out)>& shade)
{
    constexpr int kSamples = 4;
    Image image(size, size, channels);
    parallelFor(size, [&](int py) {
        for (int px = 0; px < size; ++px) {
            float* o = image.pixel(px, py);
            for (int j = 0; j < kSamples; ++j) {
                for (int i = 0; i < kSamples; ++i) {
                    double x = ((px + (i + 0.5) / kSamples) / size) * 2 - 1;
                    double y = ((py + (j + 0.5) / kSamples) / size) * 2 - 1;
                    float value[4] = {0, 0, 0, 0};
                    shade(x, y, value);
                    for (int c = 0; c < channels; ++c) o[c] += value[c] / (kSamples * kSamples);
                }
            }
        }
    });
    return image;
}

double rayLight(const std::vector<Ray>& rays, double x, double y)
{
    double light = 0;
    for (const Ray& ray : rays) {
        double along = x * std::cos(ray.angle) + y * std::sin(ray.angle);
        if (along <= 0) continue;
        double across = std::fabs(-x * std::sin(ray.angle) + y * std::cos(ray.angle));
        double t = along / ray.length;
        if (t >= 1) continue;
        // Tapering towards the tip, fading with distance.
        double width = ray.width * (1 - 0.7 * t) + 0.002;
        light += ray.intensity * std::exp(-std::pow(across / width, 2)) * std::pow(1 - t, 2.0);
    }
    return light;
}
