#include "tools/lib/dds_file.h"

#include "tools/lib/byte_writer.h"
#include "tools/lib/parallel.h"

#include <algorithm>
#include <cstring>

#define STB_DXT_IMPLEMENTATION
#define STB_DXT_STATIC
#include <stb/stb_dxt.h>

namespace {

constexpr uint32_t kCaps = 0x1, kHeight = 0x2, kWidth = 0x4, kPixelFormat = 0x1000, kMipMapCount = 0x20000,
                   kLinearSize = 0x80000;
constexpr uint32_t kCapsComplex = 0x8, kCapsTexture = 0x1000, kCapsMipMap = 0x400000;
constexpr uint32_t kFourCC = 0x4;

std::vector<uint8_t> compressLevel(const Image& image)
{
    int w = image.width(), h = image.height();
    int bw = std::max(1, (w + 3) / 4), bh = std::max(1, (h + 3) / 4);
    std::vector<uint8_t> blocks(size_t(bw) * bh * 16);
    std::vector<uint8_t> bytes = image.toBytes();
    int channels = image.channels();
    parallelFor(bh, [&](int by) {
        for (int bx = 0; bx < bw; ++bx) {
            uint8_t rgba[64];
            for (int j = 0; j < 4; ++j) {
                for (int i = 0; i < 4; ++i) {
                    // Levels smaller than a block repeat their edge pixels.
                    int x = std::min(bx * 4 + i, w - 1), y = std::min(by * 4 + j, h - 1);
                    const uint8_t* p = &bytes[(size_t(y) * w + x) * channels];
                    uint8_t* q = &rgba[(j * 4 + i) * 4];
                    q[0] = p[0];
                    q[1] = channels >= 3 ? p[1] : p[0];
                    q[2] = channels >= 3 ? p[2] : p[0];
                    q[3] = channels == 4 ? p[3] : 255;
                }
            }
            stb_compress_dxt_block(&blocks[(size_t(by) * bw + bx) * 16], rgba, 1, STB_DXT_HIGHQUAL);
        }
    });
    return blocks;
}

void decodeColourBlock(const uint8_t* block, uint8_t out[16][4])
{
    uint16_t c0 = uint16_t(block[0] | block[1] << 8), c1 = uint16_t(block[2] | block[3] << 8);
    auto expand = [](uint16_t c, uint8_t* rgb) {
        rgb[0] = uint8_t((c >> 11 & 31) * 255 / 31);
        rgb[1] = uint8_t((c >> 5 & 63) * 255 / 63);
        rgb[2] = uint8_t((c & 31) * 255 / 31);
    };
    uint8_t palette[4][3];
    expand(c0, palette[0]);
    expand(c1, palette[1]);
    for (int k = 0; k < 3; ++k) {
        // DXT5 colour blocks always use the four-colour mode.
        palette[2][k] = uint8_t((2 * palette[0][k] + palette[1][k]) / 3);
        palette[3][k] = uint8_t((palette[0][k] + 2 * palette[1][k]) / 3);
    }
    uint32_t indices = uint32_t(block[4]) | uint32_t(block[5]) << 8 | uint32_t(block[6]) << 16 | uint32_t(block[7]) << 24;
    for (int i = 0; i < 16; ++i) std::memcpy(out[i], palette[indices >> (2 * i) & 3], 3);
}

void decodeAlphaBlock(const uint8_t* block, uint8_t out[16][4])
{
    int a0 = block[0], a1 = block[1];
    int values[8] = {a0, a1};
    for (int i = 1; i < 7; ++i) {
        values[i + 1] = a0 > a1 ? ((7 - i) * a0 + i * a1) / 7 : (i < 5 ? ((5 - i) * a0 + i * a1) / 5 : (i == 5 ? 0 : 255));
    }
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) out[i][3] = uint8_t(values[bits >> (3 * i) & 7]);
}

}  // namespace

std::vector<uint8_t> dxt5DdsFile(const Image& image, bool mipLevels)
{
    std::vector<std::vector<uint8_t>> levels{compressLevel(image)};
    if (mipLevels) {
        Image level = image;
        while (level.width() > 1 || level.height() > 1) {
            level = halve(level);
            levels.push_back(compressLevel(level));
        }
    }
    ByteWriter out;
    out.text("DDS ");
    out.u32(124);
    out.u32(kCaps | kHeight | kWidth | kPixelFormat | kLinearSize | (mipLevels ? kMipMapCount : 0));
    out.u32(uint32_t(image.height()));
    out.u32(uint32_t(image.width()));
    out.u32(uint32_t(levels[0].size()));  // the linear size of the largest level
    out.u32(0);                           // depth
    out.u32(mipLevels ? uint32_t(levels.size()) : 0);
    out.zeros(11 * 4);
    out.u32(32);  // pixel format
    out.u32(kFourCC);
    out.text("DXT5");
    out.zeros(5 * 4);
    out.u32(mipLevels ? kCapsComplex | kCapsTexture | kCapsMipMap : kCapsTexture);
    out.zeros(4 * 4);  // caps 2 to 4, reserved
    for (const auto& level : levels) out.append(level);
    return out.bytes();
}

Image decodeDxt5Dds(const std::vector<uint8_t>& file)
{
    if (file.size() < 128 || std::memcmp(file.data(), "DDS ", 4) != 0 || std::memcmp(&file[84], "DXT5", 4) != 0) {
        fail("not a DXT5 DDS file");
    }
    auto u32 = [&](size_t at) { return uint32_t(file[at]) | uint32_t(file[at + 1]) << 8 | uint32_t(file[at + 2]) << 16 | uint32_t(file[at + 3]) << 24; };
    int h = int(u32(12)), w = int(u32(16));
    int bw = std::max(1, (w + 3) / 4), bh = std::max(1, (h + 3) / 4);
    if (file.size() < 128 + size_t(bw) * bh * 16) fail("DDS file too short");
    Image image(w, h, 4);
    parallelFor(bh, [&](int by) {
        for (int bx = 0; bx < bw; ++bx) {
            const uint8_t* block = &file[128 + (size_t(by) * bw + bx) * 16];
            uint8_t texels[16][4];
            decodeAlphaBlock(block, texels);
            decodeColourBlock(block + 8, texels);
            for (int i = 0; i < 16; ++i) {
                int x = bx * 4 + i % 4, y = by * 4 + i / 4;
                if (x >= w || y >= h) continue;
                float* p = image.pixel(x, y);
                for (int k = 0; k < 4; ++k) p[k] = texels[i][k] / 255.0f;
            }
        }
    });
    return image;
}
