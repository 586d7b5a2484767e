#include "tools/lib/stroke_font.h"

#include "tools/lib/byte_writer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Glyph coordinates: capitals are 6 units tall, y grows downwards from the
// top of the capitals. A stroke is a line, or an elliptic arc when rx > 0
// (from angle a0 to a1 in degrees, 0 to the right, 90 downwards).
struct Stroke {
    float x0, y0, x1, y1;
    float rx = 0, ry = 0, a0 = 0, a1 = 0;
};

struct Glyph {
    char character;
    float advance;
    std::vector<Stroke> strokes;
};

Stroke arc(float cx, float cy, float rx, float ry, float a0, float a1) { return {cx, cy, 0, 0, rx, ry, a0, a1}; }

const std::vector<Glyph>& glyphs()
{
    static const std::vector<Glyph> table = {
        {' ', 2.4f, {}},
        {'.', 1.6f, {{0.3f, 5.8f, 0.3f, 5.8f}}},
        {'A', 5.6f, {{0, 6, 2.1f, 0}, {2.1f, 0, 4.2f, 6}, {0.8f, 4.0f, 3.4f, 4.0f}}},
        {'D', 5.6f, {{0, 0, 0, 6}, {0, 0, 1.5f, 0}, {0, 6, 1.5f, 6}, arc(1.5f, 3, 2.5f, 3, -90, 90)}},
        {'G', 5.6f, {arc(2.2f, 3, 2.2f, 3, -40, -325), {4.2f, 4.6f, 4.2f, 3.3f}, {4.2f, 3.3f, 2.5f, 3.3f}}},
        {'I', 1.6f, {{0, 0, 0, 6}}},
        {'L', 4.8f, {{0, 0, 0, 6}, {0, 6, 3.4f, 6}}},
        {'N', 5.6f, {{0, 6, 0, 0}, {0, 0, 4.0f, 6}, {4.0f, 6, 4.0f, 0}}},
        {'O', 6.0f, {arc(2.3f, 3, 2.3f, 3, 0, 360)}},
    };
    return table;
}

const Glyph& glyph(char c)
{
    for (const Glyph& g : glyphs()) {
        if (g.character == c) return g;
    }
    fail(std::string("the stroke font has no glyph for '") + c + "'");
}

struct Segment {
    float x0, y0, x1, y1;
};

// The strokes of `text` as straight segments in pixels, arcs cut into short
// pieces.
std::vector<Segment> segments(const std::string& text, float x, float y, float unit)
{
    std::vector<Segment> out;
    float pen = x;
    for (char c : text) {
        const Glyph& g = glyph(c);
        for (const Stroke& s : g.strokes) {
            if (s.rx == 0) {
                out.push_back({pen + s.x0 * unit, y + s.y0 * unit, pen + s.x1 * unit, y + s.y1 * unit});
                continue;
            }
            const int pieces = 32;
            auto at = [&](int k, float& px, float& py) {
                float a = (s.a0 + (s.a1 - s.a0) * k / pieces) * 3.14159265f / 180;
                px = pen + (s.x0 + s.rx * std::cos(a)) * unit;
                py = y + (s.y0 + s.ry * std::sin(a)) * unit;
            };
            for (int k = 0; k < pieces; ++k) {
                Segment seg;
                at(k, seg.x0, seg.y0);
                at(k + 1, seg.x1, seg.y1);
                out.push_back(seg);
            }
        }
        pen += g.advance * unit;
    }
    return out;
}

float distanceToSegment(float px, float py, const Segment& s)
{
    float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    float lengthSquared = dx * dx + dy * dy;
    float t = lengthSquared > 0 ? std::clamp(((px - s.x0) * dx + (py - s.y0) * dy) / lengthSquared, 0.0f, 1.0f) : 0;
    return std::hypot(px - (s.x0 + t * dx), py - (s.y0 + t * dy));
}

}  // namespace

float strokeTextWidth(const std::string& text, float capHeight)
{
    float width = 0;
    for (char c : text) width += glyph(c).advance;
    // The last glyph's spacing is not part of the text.
    return (width - 1.6f) * capHeight / 6;
}

Image strokeTextDistance(int width, int height, float x, float y, const std::string& text, float capHeight,
                         float reach)
{
    Image field(width, height, 1);
    std::vector<Segment> strokes = segments(text, x, y, capHeight / 6);
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            field.pixel(px, py)[0] = reach;
            // Rows beyond the reach of the line of text keep it.
            if (py + 1 < y - reach || py > y + capHeight + reach) continue;
            float d = reach;
            for (const Segment& s : strokes) d = std::min(d, distanceToSegment(px + 0.5f, py + 0.5f, s));
            field.pixel(px, py)[0] = d;
        }
    }
    return field;
}
