#include "tests/d3dx_textures/texture_files.h"

#include <algorithm>
#include <cstring>

#define STB_DXT_STATIC
#define STB_DXT_IMPLEMENTATION
#include <stb_dxt.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

void putLe16(Bytes& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void putLe32(Bytes& out, uint32_t value)
{
    putLe16(out, value & 0xFFFF);
    putLe16(out, value >> 16);
}

struct DdsPixelFormat {
    uint32_t flags, fourCc, bitCount, red, green, blue, alpha;
};

void putDdsHeader(Bytes& out, unsigned width, unsigned height, unsigned levels, uint32_t linearSize,
                  const DdsPixelFormat& format)
{
    bool chain = levels > 1;
    out.insert(out.end(), {'D', 'D', 'S', ' '});
    putLe32(out, 124);
    putLe32(out, chain ? 0xA1007 : 0x81007); // caps, height, width, pixel format, linear size (+ mip count)
    putLe32(out, height);
    putLe32(out, width);
    putLe32(out, linearSize);
    putLe32(out, 0);                  // depth
    putLe32(out, chain ? levels : 0); // mip count
    out.resize(out.size() + 44);      // reserved
    putLe32(out, 32);
    for (uint32_t field : {format.flags, format.fourCc, format.bitCount, format.red, format.green, format.blue,
                           format.alpha})
        putLe32(out, field);
    putLe32(out, chain ? 0x401008 : 0x1000); // caps: texture (+ complex, mipmap)
    out.resize(out.size() + 16);             // caps 2 to 4, reserved
}

void putDxt5Blocks(Bytes& out, const RgbaImage& image)
{
    for (unsigned top = 0; top < image.height; top += 4) {
        for (unsigned left = 0; left < image.width; left += 4) {
            uint8_t block[64];
            for (unsigned i = 0; i < 16; ++i) {
                unsigned x = std::min(left + i % 4, image.width - 1), y = std::min(top + i / 4, image.height - 1);
                std::memcpy(block + 4 * i, &image.rgba[4 * (size_t(y) * image.width + x)], 4);
            }
            uint8_t encoded[16];
            stb_compress_dxt_block(encoded, block, 1, STB_DXT_HIGHQUAL);
            out.insert(out.end(), encoded, encoded + 16);
        }
    }
}

void appendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<Bytes*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

} // namespace

uint32_t RgbaImage::at(unsigned x, unsigned y) const
{
    const uint8_t* p = &rgba[4 * (size_t(y) * width + x)];
    return (uint32_t(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
}

RgbaImage makeImage(unsigned width, unsigned height, const std::function<uint32_t(unsigned, unsigned)>& colourAt)
{
    RgbaImage image{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            uint32_t colour = colourAt(x, y);
            uint8_t* p = &image.rgba[4 * (size_t(y) * width + x)];
            p[0] = uint8_t(colour >> 16);
            p[1] = uint8_t(colour >> 8);
            p[2] = uint8_t(colour);
            p[3] = uint8_t(colour >> 24);
        }
    }
    return image;
}

Bytes ddsDxt5File(const std::vector<RgbaImage>& levels)
{
    const RgbaImage& top = levels.front();
    uint32_t topBytes = std::max(1u, (top.width + 3) / 4) * std::max(1u, (top.height + 3) / 4) * 16;
    Bytes out;
    putDdsHeader(out, top.width, top.height, unsigned(levels.size()), topBytes,
                 {0x4, 0x35545844 /* DXT5 */, 0, 0, 0, 0, 0});
    for (const RgbaImage& level : levels)
        putDxt5Blocks(out, level);
    return out;
}

Bytes ddsPixelFile(const RgbaImage& image, bool alpha)
{
    Bytes out;
    putDdsHeader(out, image.width, image.height, 1, image.width * 4,
                 {alpha ? 0x41u : 0x40u, 0, 32, 0xFF0000, 0xFF00, 0xFF, alpha ? 0xFF000000u : 0});
    for (unsigned y = 0; y < image.height; ++y) {
        for (unsigned x = 0; x < image.width; ++x)
            putLe32(out, image.at(x, y));
    }
    return out;
}

Bytes jpegFile(const RgbaImage& image, int quality)
{
    Bytes out;
    stbi_write_jpg_to_func(appendBytes, &out, int(image.width), int(image.height), 4, image.rgba.data(), quality);
    return out;
}

Bytes bmpFile(const RgbaImage& image, unsigned bitCount)
{
    uint32_t rowBytes = (image.width * bitCount + 31) / 32 * 4;
    uint32_t paletteBytes = bitCount == 8 ? 1024 : 0;
    uint32_t pixelOffset = 14 + 40 + paletteBytes;
    Bytes out{'B', 'M'};
    putLe32(out, pixelOffset + rowBytes * image.height);
    putLe32(out, 0);
    putLe32(out, pixelOffset);
    for (uint32_t field : {40u, image.width, image.height})
        putLe32(out, field);
    putLe16(out, 1);
    putLe16(out, bitCount);
    for (uint32_t field : {0u, rowBytes * image.height, 2835u, 2835u, bitCount == 8 ? 256u : 0u, 0u})
        putLe32(out, field); // uncompressed, image size, 72 dpi, colours used, important
    for (uint32_t grey = 0; grey < paletteBytes / 4; ++grey)
        putLe32(out, grey * 0x010101);
    for (unsigned row = image.height; row-- > 0;) {
        size_t rowStart = out.size();
        for (unsigned x = 0; x < image.width; ++x) {
            uint32_t colour = image.at(x, row);
            if (bitCount == 8)
                out.push_back(uint8_t(colour >> 16));
            else if (bitCount == 24)
                out.insert(out.end(), {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16)});
            else
                putLe32(out, colour);
        }
        out.resize(rowStart + rowBytes);
    }
    return out;
}
