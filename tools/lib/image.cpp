#include "tools/lib/image.h"

#include <algorithm>
#include <cmath>

uint8_t toByte(float value)
{
    float scaled = std::round(value * 255.0f);
    return uint8_t(std::clamp(scaled, 0.0f, 255.0f));
}

void Image::sampleWrapX(double x, double y, float* out) const
{
    double fx = x - 0.5, fy = std::clamp(y - 0.5, 0.0, double(height_ - 1));
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    double tx = fx - x0, ty = fy - y0;
    int y1 = std::min(y0 + 1, height_ - 1);
    x0 = ((x0 % width_) + width_) % width_;
    int x1 = (x0 + 1) % width_;
    const float *a = pixel(x0, y0), *b = pixel(x1, y0), *c = pixel(x0, y1), *d = pixel(x1, y1);
    for (int i = 0; i < channels_; ++i) {
        double top = a[i] + (b[i] - a[i]) * tx, bottom = c[i] + (d[i] - c[i]) * tx;
        out[i] = float(top + (bottom - top) * ty);
    }
}

std::vector<uint8_t> Image::toBytes() const
{
    std::vector<uint8_t> bytes(data_.size());
    std::transform(data_.begin(), data_.end(), bytes.begin(), toByte);
    return bytes;
}

Image halve(const Image& image)
{
    int w = std::max(1, image.width() / 2), h = std::max(1, image.height() / 2);
    int sx = image.width() > 1 ? 2 : 1, sy = image.height() > 1 ? 2 : 1;
    Image out(w, h, image.channels());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float* o = out.pixel(x, y);
            for (int j = 0; j < sy; ++j) {
                for (int i = 0; i < sx; ++i) {
                    const float* p = image.pixel(x * sx + i, y * sy + j);
                    for (int c = 0; c < image.channels(); ++c) o[c] += p[c];
                }
            }
            for (int c = 0; c < image.channels(); ++c) o[c] /= float(sx * sy);
        }
    }
    return out;
}

Image shrink(const Image& image, int factor)
{
    Image out(image.width() / factor, image.height() / factor, image.channels());
    float weight = 1.0f / float(factor * factor);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            float* o = out.pixel(x, y);
            for (int j = 0; j < factor; ++j) {
                for (int i = 0; i < factor; ++i) {
                    const float* p = image.pixel(x * factor + i, y * factor + j);
                    for (int c = 0; c < image.channels(); ++c) o[c] += p[c] * weight;
                }
            }
        }
    }
    return out;
}
