#include "tools/lib/text_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <stb/stb_easy_font.h>

namespace {

struct Quad {
    float x0, y0, x1, y1;
};

std::vector<Quad> textQuads(const std::string& text)
{
    std::vector<char> buffer(text.size() * 400 + 1024);
    std::string copy = text;
    int count = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer.data(), int(buffer.size()));
    std::vector<Quad> quads;
    // Each quad is four vertices of 16 bytes (x, y, z as floats and a colour):
    // the first is its top-left corner, the third its bottom-right.
    for (int q = 0; q < count; ++q) {
        float v[12];
        std::memcpy(v, &buffer[size_t(q) * 64], sizeof v);
        quads.push_back({v[0], v[1], v[8], v[9]});
    }
    return quads;
}

}  // namespace

float textWidth(const std::string& text)
{
    std::string copy = text;
    return float(stb_easy_font_width(copy.data()));
}

void drawTextCoverage(Image& mask, float x, float y, const std::string& text, float scale)
{
    constexpr int kSamples = 4;
    for (const Quad& q : textQuads(text)) {
        float qx0 = x + q.x0 * scale, qy0 = y + q.y0 * scale, qx1 = x + q.x1 * scale, qy1 = y + q.y1 * scale;
        int px0 = std::max(0, int(std::floor(qx0))), py0 = std::max(0, int(std::floor(qy0)));
        int px1 = std::min(mask.width() - 1, int(std::ceil(qx1))), py1 = std::min(mask.height() - 1, int(std::ceil(qy1)));
        for (int py = py0; py <= py1; ++py) {
            for (int px = px0; px <= px1; ++px) {
                int inside = 0;
                for (int j = 0; j < kSamples; ++j) {
                    for (int i = 0; i < kSamples; ++i) {
                        float sx = px + (i + 0.5f) / kSamples, sy = py + (j + 0.5f) / kSamples;
                        inside += sx >= qx0 && sx < qx1 && sy >= qy0 && sy < qy1;
                    }
                }
                float* m = mask.pixel(px, py);
                m[0] = std::min(1.0f, m[0] + float(inside) / (kSamples * kSamples));
            }
        }
    }
}

void drawText(Image& image, float x, float y, const std::string& text, float scale, Rgb colour)
{
    Image mask(image.width(), image.height(), 1);
    drawTextCoverage(mask, x, y, text, scale);
    for (int py = 0; py < image.height(); ++py) {
        for (int px = 0; px < image.width(); ++px) {
            float a = mask.pixel(px, py)[0];
            if (a > 0) image.setRgb(px, py, mix(image.rgb(px, py), colour, a));
        }
    }
}
