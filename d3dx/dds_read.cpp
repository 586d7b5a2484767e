// DDS files: the "DDS " magic, a 124-byte header, then the levels largest first. We
// take DXT5 and 32-bit A8R8G8B8 or X8R8G8B8 two-dimensional textures.
#include "d3dx/dxt5_layout.h"
#include "d3dx/little_endian.h"
#include "d3dx/source_formats.h"

namespace d3dx {

namespace {

constexpr size_t magicBytes = 4;
constexpr size_t headerBytes = 124;
constexpr size_t pixelFormatBytes = 32;

// Offsets of the fields we read, from the start of the file.
enum : size_t {
    sizeField = 4,
    flagsField = 8,
    heightField = 12,
    widthField = 16,
    mipCountField = 28,
    pixelFormatSizeField = 76,
    pixelFormatFlagsField = 80,
    fourCcField = 84,
    bitCountField = 88,
    redMaskField = 92,
    greenMaskField = 96,
    blueMaskField = 100,
    alphaMaskField = 104,
    caps2Field = 112,
};

constexpr uint32_t hasMipCount = 0x20000;
constexpr uint32_t pixelFormatHasAlpha = 0x1;
constexpr uint32_t pixelFormatFourCc = 0x4;
constexpr uint32_t pixelFormatRgb = 0x40;
constexpr uint32_t cubeOrVolume = 0x200 | 0x200000;
constexpr uint32_t fourCcDxt5 = 0x35545844; // "DXT5"

unsigned fullChainLength(unsigned width, unsigned height)
{
    unsigned length = 1;
    for (unsigned side = width > height ? width : height; side > 1; side >>= 1)
        ++length;
    return length;
}

// Sets the stored format from the pixel-format block; false for formats we do not take.
bool readPixelFormat(const uint8_t* data, SourceImage& image)
{
    uint32_t flags = readLe32(data + pixelFormatFlagsField);
    if (flags & pixelFormatFourCc) {
        if (readLe32(data + fourCcField) != fourCcDxt5)
            return false;
        image.compressed = true;
        image.fileFormatCode = D3DFMT_DXT5;
        return true;
    }
    bool bgr = readLe32(data + redMaskField) == 0xFF0000 && readLe32(data + greenMaskField) == 0xFF00 &&
               readLe32(data + blueMaskField) == 0xFF;
    if (!(flags & pixelFormatRgb) || readLe32(data + bitCountField) != 32 || !bgr)
        return false;
    bool alpha = (flags & pixelFormatHasAlpha) && readLe32(data + alphaMaskField) == 0xFF000000u;
    image.order = alpha ? ChannelOrder::Bgra : ChannelOrder::Bgrx;
    image.fileFormatCode = alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    return true;
}

} // namespace

HRESULT readDds(const uint8_t* data, size_t size, SourceImage& image)
{
    if (size < magicBytes + headerBytes || readLe32(data + sizeField) != headerBytes ||
        readLe32(data + pixelFormatSizeField) != pixelFormatBytes ||
        (readLe32(data + caps2Field) & cubeOrVolume) || !readPixelFormat(data, image))
        return D3DXERR_INVALIDDATA;

    uint32_t width = readLe32(data + widthField), height = readLe32(data + heightField);
    if (width == 0 || height == 0 || width > maxSourceSize || height > maxSourceSize)
        return D3DXERR_INVALIDDATA;
    uint32_t levelCount = 1;
    if ((readLe32(data + flagsField) & hasMipCount) && readLe32(data + mipCountField) > 1)
        levelCount = readLe32(data + mipCountField);
    if (levelCount > fullChainLength(width, height))
        return D3DXERR_INVALIDDATA;

    image.fileFormat = D3DXIFF_DDS;
    size_t offset = magicBytes + headerBytes;
    for (uint32_t level = 0; level < levelCount; ++level) {
        unsigned w = width >> level ? width >> level : 1, h = height >> level ? height >> level : 1;
        size_t pitch = image.compressed ? dxt5BlocksAcross(w) * dxt5BlockBytes : size_t(w) * 4;
        size_t bytes = image.compressed ? dxt5LevelBytes(w, h) : pitch * h;
        if (bytes > size - offset)
            return D3DXERR_INVALIDDATA; // truncated
        image.levels.push_back({data + offset, w, h, pitch});
        offset += bytes;
    }
    return D3D_OK;
}

} // namespace d3dx
