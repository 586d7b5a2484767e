// BMP files with the 14-byte file header: 8-bit palettised, 24-bit and 32-bit,
// uncompressed (32-bit also with bit fields, an alpha mask among them), bottom-up
// or top-down. stb_image decodes them; it reads a missing pixel as zero rather than
// failing, so a file whose pixels do not fit in it, or that uses palette entries it
// does not have, is refused here first.
#include "d3dx/little_endian.h"
#include "d3dx/source_formats.h"
#include "d3dx/stb_decode.h"

#include <cstdlib>

namespace d3dx {

namespace {

constexpr size_t fileHeaderBytes = 14;
constexpr size_t infoHeaderBytes = 40; // the smallest we take: BITMAPINFOHEADER
constexpr uint32_t uncompressed = 0;   // BI_RGB
constexpr uint32_t bitFields = 3;      // BI_BITFIELDS: three masks after a 40-byte header

enum : size_t {
    pixelOffsetField = 10,
    infoSizeField = 14,
    widthField = 18,
    heightField = 22,
    planesField = 26,
    bitCountField = 28,
    compressionField = 30,
    alphaMaskField = 66, // in V4 and V5 headers
};

struct BmpLayout {
    unsigned width, height, bitCount;
    uint32_t compression;
    size_t pixelOffset, rowBytes, paletteEntries;
};

bool knownInfoSize(uint32_t size)
{
    return size == 40 || size == 56 || size == 108 || size == 124;
}

bool readLayout(const uint8_t* data, size_t size, BmpLayout& layout)
{
    if (size < fileHeaderBytes + infoHeaderBytes)
        return false;
    uint32_t infoSize = readLe32(data + infoSizeField);
    int32_t width = int32_t(readLe32(data + widthField)), height = int32_t(readLe32(data + heightField));
    uint32_t bitCount = readLe16(data + bitCountField), compression = readLe32(data + compressionField);
    bool knownPixels = compression == uncompressed || (compression == bitFields && bitCount == 32);
    int32_t limit = int32_t(maxSourceSize);
    if (!knownInfoSize(infoSize) || readLe16(data + planesField) != 1 ||
        (bitCount != 8 && bitCount != 24 && bitCount != 32) || !knownPixels || width <= 0 || width > limit ||
        height == 0 || height < -limit || height > limit)
        return false;

    size_t headersEnd = fileHeaderBytes + infoSize + (compression == bitFields && infoSize == 40 ? 12 : 0);
    layout = {unsigned(width), unsigned(std::abs(height)), bitCount, compression, readLe32(data + pixelOffsetField),
              (size_t(width) * bitCount + 31) / 32 * 4, 0};
    if (layout.pixelOffset < headersEnd || layout.pixelOffset > size ||
        layout.rowBytes * layout.height > size - layout.pixelOffset)
        return false;
    if (bitCount == 8) {
        layout.paletteEntries = (layout.pixelOffset - headersEnd) / 4;
        return layout.paletteEntries >= 1 && layout.paletteEntries <= 256;
    }
    return true;
}

bool indicesWithinPalette(const uint8_t* data, const BmpLayout& layout)
{
    for (unsigned y = 0; y < layout.height; ++y) {
        const uint8_t* row = data + layout.pixelOffset + y * layout.rowBytes;
        for (unsigned x = 0; x < layout.width; ++x) {
            if (row[x] >= layout.paletteEntries)
                return false;
        }
    }
    return true;
}

// Where a 32-bit BMP keeps its alpha: the fourth byte of uncompressed pixels; with
// bit fields, the alpha mask of a V4 or V5 header (the headers whose masks the
// decoder honours). Zero when it has none.
uint32_t alphaMask(const uint8_t* data, const BmpLayout& layout)
{
    if (layout.bitCount != 32)
        return 0;
    if (layout.compression == uncompressed)
        return 0xFF000000u;
    uint32_t infoSize = readLe32(data + infoSizeField);
    return infoSize >= 108 ? readLe32(data + alphaMaskField) : 0;
}

bool anyAlphaBits(const uint8_t* data, const BmpLayout& layout, uint32_t mask)
{
    for (unsigned y = 0; y < layout.height; ++y) {
        const uint8_t* row = data + layout.pixelOffset + y * layout.rowBytes;
        for (unsigned x = 0; x < layout.width; ++x) {
            if (readLe32(row + 4 * x) & mask)
                return true;
        }
    }
    return false;
}

} // namespace

HRESULT readBmp(const uint8_t* data, size_t size, SourceImage& image)
{
    BmpLayout layout;
    if (!readLayout(data, size, layout) || (layout.bitCount == 8 && !indicesWithinPalette(data, layout)))
        return D3DXERR_INVALIDDATA;
    // As D3DX has it: uncompressed pixels have alpha when any fourth byte is not
    // zero (else the byte is unused); an alpha mask means alpha, even all zero.
    uint32_t mask = alphaMask(data, layout);
    bool alphaUsed = mask != 0 && anyAlphaBits(data, layout, mask);
    bool alpha = layout.compression == bitFields ? mask != 0 : alphaUsed;
    image.fileFormat = D3DXIFF_BMP;
    image.fileFormatCode = layout.bitCount == 8    ? D3DFMT_P8
                           : layout.bitCount == 24 ? D3DFMT_R8G8B8
                           : alpha                 ? D3DFMT_A8R8G8B8
                                                   : D3DFMT_X8R8G8B8;
    // A palette entry's fourth byte is reserved, never alpha.
    HRESULT result = decodeWithStb(data, size, alpha ? ChannelOrder::Rgba : ChannelOrder::Rgbx, image);
    if (SUCCEEDED(result) && alpha && !alphaUsed) {
        // stb_image reads an alpha channel of all zeros as opaque; the file says transparent.
        const ConstPixelRect& level = image.levels.front();
        for (size_t i = 3; i < size_t(level.width) * level.height * 4; i += 4)
            image.decoded.get()[i] = 0;
    }
    return result;
}

} // namespace d3dx
