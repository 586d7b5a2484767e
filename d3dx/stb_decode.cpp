#include "d3dx/stb_decode.h"

#include "d3dx/jpeg_tables.h"
#include "d3dx/source_formats.h"

#include <climits>
#include <cstdlib>

// stb_image hands back what a file leaves out (a JPEG whose scans stop short,
// or send only some of a progressive picture's coefficients) as whatever its
// buffers held before: they start zeroed, so such a file always gives the
// same pixels. A file it decodes whole writes every byte of them anyway.
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(block, size) std::realloc(block, size)
#define STBI_FREE(block) std::free(block)
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#define STBI_MAX_DIMENSIONS d3dx::maxSourceSize
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace d3dx {

void DecodedPixelsRelease::operator()(uint8_t* pixels) const
{
    stbi_image_free(pixels);
}

HRESULT decodeWithStb(const uint8_t* data, size_t size, ChannelOrder order, SourceImage& image)
{
    if (size > INT_MAX)
        return D3DXERR_INVALIDDATA;
    int width = 0, height = 0, channels = 0;
    // A truncated or corrupt file makes stb_image fail; it reads only within the
    // data. (A JPEG scan with a table the file never defined is the exception,
    // refused before this.)
    image.decoded.reset(stbi_load_from_memory(data, int(size), &width, &height, &channels, 4));
    if (!image.decoded)
        return D3DXERR_INVALIDDATA;
    image.compressed = false;
    image.order = order;
    image.levels = {{image.decoded.get(), unsigned(width), unsigned(height), size_t(width) * 4}};
    return D3D_OK;
}

// Baseline (and progressive) JPEG: 24-bit colour without alpha, so it loads opaque.
HRESULT readJpeg(const uint8_t* data, size_t size, SourceImage& image)
{
    image.fileFormat = D3DXIFF_JPG;
    image.fileFormatCode = D3DFMT_R8G8B8;
    if (!jpegScansUseDefinedTables(data, size))
        return D3DXERR_INVALIDDATA;
    return decodeWithStb(data, size, ChannelOrder::Rgbx, image);
}

} // namespace d3dx
