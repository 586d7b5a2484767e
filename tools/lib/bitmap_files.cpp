#include "tools/lib/bitmap_files.h"

#include "tools/lib/byte_writer.h"

namespace {

void infoHeader(ByteWriter& out, int width, int height, int bits, uint32_t imageSize, uint32_t coloursUsed)
{
    out.u32(40);
    out.i32(width);
    out.i32(height);
    out.u16(1);
    out.u16(uint16_t(bits));
    out.u32(0);  // BI_RGB
    out.u32(imageSize);
    out.i32(2835);  // 72 dots per inch
    out.i32(2835);
    out.u32(coloursUsed);
    out.u32(0);
}

void fileHeader(ByteWriter& out, uint32_t fileSize, uint32_t pixelOffset)
{
    out.text("BM");
    out.u32(fileSize);
    out.u32(0);
    out.u32(pixelOffset);
}

std::vector<uint8_t> bmpFile(const IndexedImage& picture, uint32_t coloursUsed)
{
    std::vector<uint8_t> rows = bottomUpRows(picture);
    uint32_t offset = 14 + 40 + uint32_t(picture.palette.size()) * 4;
    ByteWriter out;
    fileHeader(out, offset + uint32_t(rows.size()), offset);
    infoHeader(out, picture.width, picture.height, 8, uint32_t(rows.size()), coloursUsed);
    for (const auto& c : picture.palette) {
        out.u8(c[2]);
        out.u8(c[1]);
        out.u8(c[0]);
        out.u8(0);
    }
    out.append(rows);
    return out.bytes();
}

}  // namespace

std::vector<uint8_t> bottomUpRows(const IndexedImage& picture)
{
    size_t stride = (size_t(picture.width) + 3) & ~size_t(3);
    std::vector<uint8_t> rows(stride * size_t(picture.height), 0);
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* source = &picture.indices[size_t(picture.height - 1 - y) * size_t(picture.width)];
        std::copy(source, source + picture.width, rows.begin() + long(stride * size_t(y)));
    }
    return rows;
}

std::vector<uint8_t> greyBmpFile(const Image& grey)
{
    IndexedImage picture;
    picture.width = grey.width();
    picture.height = grey.height();
    for (int i = 0; i < 256; ++i) picture.palette.push_back({uint8_t(i), uint8_t(i), uint8_t(i)});
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x) picture.indices.push_back(toByte(grey.pixel(x, y)[0]));
    }
    // A zero colour count means "all 256", the usual form of a full palette.
    return bmpFile(picture, 0);
}

std::vector<uint8_t> indexedBmpFile(const IndexedImage& picture)
{
    return bmpFile(picture, uint32_t(picture.palette.size()));
}
