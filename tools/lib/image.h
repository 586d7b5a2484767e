// Floating-point pictures (top row first, channels interleaved) that every
// generator draws into before encoding; 1.0 is full intensity.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgb {
    float r = 0, g = 0, b = 0;
};

inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb mix(Rgb a, Rgb b, float t) { return a + (Rgb{b.r - a.r, b.g - a.g, b.b - a.b} * t); }

class Image {
public:
    Image() = default;
    Image(int width, int height, int channels) :
        width_(width), height_(height), channels_(channels), data_(size_t(width) * height * channels, 0.0f)
    {
    }

    int width() const { return width_; }
    int height() const { return height_; }
    int channels() const { return channels_; }

    float* pixel(int x, int y) { return &data_[(size_t(y) * width_ + x) * channels_]; }
    const float* pixel(int x, int y) const { return &data_[(size_t(y) * width_ + x) * channels_]; }

    Rgb rgb(int x, int y) const
    {
        const float* p = pixel(x, y);
        return channels_ >= 3 ? Rgb{p[0], p[1], p[2]} : Rgb{p[0], p[0], p[0]};
    }
    void setRgb(int x, int y, Rgb c)
    {
        float* p = pixel(x, y);
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }

    // Bilinear sample at pixel-centre coordinates, wrapping horizontally and
    // clamping vertically (the layout of an equirectangular map).
    void sampleWrapX(double x, double y, float* out) const;

    // Converted to 8-bit values with rounding and clamping, channels kept.
    std::vector<uint8_t> toBytes() const;

private:
    int width_ = 0, height_ = 0, channels_ = 0;
    std::vector<float> data_;
};

// Halves both dimensions (each at least 1) by averaging 2 x 2 blocks.
Image halve(const Image& image);

// Reduces by an integer factor in both directions by averaging.
Image shrink(const Image& image, int factor);

uint8_t toByte(float value);
