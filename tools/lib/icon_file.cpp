#include "tools/lib/icon_file.h"

#include "tools/lib/bitmap_files.h"
#include "tools/lib/byte_writer.h"
#include "tools/lib/palette.h"

namespace {

std::vector<uint8_t> andMask(const Image& coverage)
{
    int size = coverage.width();
    size_t stride = size_t((size + 31) / 32) * 4;
    std::vector<uint8_t> mask(stride * size_t(size), 0);
    for (int y = 0; y < size; ++y) {
        int row = size - 1 - y;  // bottom-up like the colour rows
        for (int x = 0; x < size; ++x) {
            if (coverage.pixel(x, y)[0] < 0.5f) mask[stride * size_t(row) + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        }
    }
    return mask;
}

std::vector<uint8_t> colourRows24(const Image& colour)
{
    int size = colour.width();
    size_t stride = (size_t(size) * 3 + 3) & ~size_t(3);
    std::vector<uint8_t> rows(stride * size_t(size), 0);
    std::vector<uint8_t> bytes = colour.toBytes();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const uint8_t* p = &bytes[(size_t(y) * size + x) * 3];
            uint8_t* q = &rows[stride * size_t(size - 1 - y) + size_t(x) * 3];
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
        }
    }
    return rows;
}

std::vector<uint8_t> iconImageBytes(const IconImage& image)
{
    int size = image.colour.width();
    std::vector<uint8_t> palette, rows;
    if (image.bitsPerPixel == 8) {
        IndexedImage indexed = quantize(image.colour, 256, 0.0f);
        for (const auto& c : indexed.palette) palette.insert(palette.end(), {c[2], c[1], c[0], 0});
        rows = bottomUpRows(indexed);
    } else {
        rows = colourRows24(image.colour);
    }
    std::vector<uint8_t> mask = andMask(image.coverage);
    ByteWriter out;
    out.u32(40);
    out.i32(size);
    out.i32(size * 2);
    out.u16(1);
    out.u16(uint16_t(image.bitsPerPixel));
    out.u32(0);
    out.u32(uint32_t(rows.size() + mask.size()));
    out.zeros(16);
    out.append(palette);
    out.append(rows);
    out.append(mask);
    return out.bytes();
}

uint32_t u32At(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 |
           uint32_t(b.at(at + 3)) << 24;
}

IconImage readIconImage(const std::vector<uint8_t>& file, size_t at)
{
    int size = int(u32At(file, at + 4)), bits = file.at(at + 14) | file.at(at + 15) << 8;
    size_t palette = at + 40, colours = bits == 8 ? palette + 1024 : palette;
    size_t stride = bits == 8 ? (size_t(size) + 3) & ~size_t(3) : (size_t(size) * 3 + 3) & ~size_t(3);
    size_t mask = colours + stride * size_t(size), maskStride = size_t((size + 31) / 32) * 4;
    IconImage image{Image(size, size, 3), Image(size, size, 1), bits};
    for (int y = 0; y < size; ++y) {
        size_t row = size_t(size - 1 - y);
        for (int x = 0; x < size; ++x) {
            bool transparent = file.at(mask + maskStride * row + size_t(x / 8)) >> (7 - x % 8) & 1;
            const uint8_t* bgr = bits == 8 ? &file.at(palette + 4 * size_t(file.at(colours + stride * row + size_t(x))))
                                           : &file.at(colours + stride * row + size_t(x) * 3);
            image.colour.setRgb(x, y, Rgb{bgr[2] / 255.0f, bgr[1] / 255.0f, bgr[0] / 255.0f});
            image.coverage.pixel(x, y)[0] = transparent ? 0.0f : 1.0f;
        }
    }
    return image;
}

}  // namespace

std::vector<IconImage> readIconFile(const std::vector<uint8_t>& file)
{
    std::vector<IconImage> images;
    int count = file.at(4) | file.at(5) << 8;
    for (int i = 0; i < count; ++i) images.push_back(readIconImage(file, u32At(file, 6 + 16 * size_t(i) + 12)));
    return images;
}

std::vector<uint8_t> iconFile(const std::vector<IconImage>& images)
{
    std::vector<std::vector<uint8_t>> encoded;
    for (const IconImage& image : images) encoded.push_back(iconImageBytes(image));
    ByteWriter out;
    out.u16(0);
    out.u16(1);  // icon
    out.u16(uint16_t(images.size()));
    uint32_t offset = 6 + 16 * uint32_t(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        int size = images[i].colour.width();
        out.u8(uint8_t(size));
        out.u8(uint8_t(size));
        out.u8(0);  // 0 colours: 256 or more
        out.u8(0);
        out.u16(1);
        out.u16(uint16_t(images[i].bitsPerPixel));
        out.u32(uint32_t(encoded[i].size()));
        out.u32(offset);
        offset += uint32_t(encoded[i].size());
    }
    for (const auto& bytes : encoded) out.append(bytes);
    return out.bytes();
}
