#include "bench/synthetic_textures.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned fullWidth = 4096, fullHeight = 2048;

float hash(int x, int y, int seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF);
}

// Smooth value noise in [0, 1], summed over octaves; u and v in [0, 1].
float noise(float u, float v, int octaves, int seed)
{
    float sum = 0, amplitude = 0.5f, total = 0;
    float frequency = 8;
    for (int octave = 0; octave < octaves; ++octave, frequency *= 2, amplitude *= 0.55f) {
        float x = u * frequency, y = v * frequency * 0.5f;
        int ix = int(std::floor(x)), iy = int(std::floor(y));
        float fx = x - ix, fy = y - iy;
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        float top = hash(ix, iy, seed + octave) * (1 - fx) + hash(ix + 1, iy, seed + octave) * fx;
        float bottom = hash(ix, iy + 1, seed + octave) * (1 - fx) + hash(ix + 1, iy + 1, seed + octave) * fx;
        sum += amplitude * (top * (1 - fy) + bottom * fy);
        total += amplitude;
    }
    return sum / total;
}

uint32_t rgb(float r, float g, float b)
{
    auto byte = [](float c) { return uint32_t(std::clamp(c, 0.0f, 255.0f)); };
    return 0xFF000000u | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

uint32_t marsColour(float u, float v)
{
    float albedo = noise(u, v, 9, 1);
    float cap = std::max(0.0f, std::fabs(v - 0.5f) * 2 - 0.88f) * 8; // polar caps
    float shade = 0.55f + 0.9f * albedo;
    return rgb(180 * shade + 255 * cap, 105 * shade + 255 * cap, 60 * shade + 255 * cap);
}

uint32_t starColour(unsigned x, unsigned y)
{
    float u = (x + 0.5f) / fullWidth, v = (y + 0.5f) / fullHeight;
    float band = std::exp(-std::pow((v - 0.5f + 0.05f * std::sin(u * 6.283f)) * 9, 2.0f));
    float glow = band * noise(u, v, 6, 7) * 70;
    float star = hash(int(x), int(y), 3);
    float brightness = star > 0.996f ? (star - 0.996f) * 60000 : 0;
    return rgb(glow * 0.9f + brightness, glow * 0.85f + brightness, glow + brightness);
}

// Mostly the flat normal, with relief where a coarse mask says so (volcanoes,
// canyons and craters in the real map).
uint32_t normalColour(unsigned x, unsigned y)
{
    float u = (x + 0.5f) / fullWidth, v = (y + 0.5f) / fullHeight, step = 1.0f / fullWidth;
    float relief = std::clamp((noise(u, v, 3, 5) - 0.5f) * 6, 0.0f, 1.0f) * 60;
    if (relief == 0)
        return rgb(127.5f, 127.5f, 255);
    auto height = [](float s, float t) { return noise(s, t, 10, 11); };
    float dx = (height(u + step, v) - height(u - step, v)) * relief;
    float dy = (height(u, v + step) - height(u, v - step)) * relief;
    float length = std::sqrt(dx * dx + dy * dy + 1);
    return rgb(127.5f - 127.5f * dx / length, 127.5f - 127.5f * dy / length, 127.5f + 127.5f / length);
}

} // namespace

SceneTextureFiles makeSyntheticSceneTextures()
{
    std::vector<RgbaImage> chain;
    for (unsigned w = fullWidth, h = fullHeight; w >= 1; w /= 2, h = std::max(1u, h / 2))
        chain.push_back(makeImage(w, h, [&](unsigned x, unsigned y) {
            return marsColour((x + 0.5f) / w, (y + 0.5f) / h);
        }));
    return {ddsDxt5File({makeImage(fullWidth, fullHeight, starColour)}), ddsDxt5File(chain),
            jpegFile(makeImage(fullWidth, fullHeight, normalColour), 95)};
}
