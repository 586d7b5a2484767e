#include "d3dx/source_image.h"

#include "d3dx/source_formats.h"

#include <cstring>

namespace d3dx {

const ConstPixelRect* SourceImage::levelOfSize(unsigned width, unsigned height) const
{
    for (const ConstPixelRect& level : levels) {
        if (level.width == width && level.height == height)
            return &level;
    }
    return nullptr;
}

HRESULT readSourceImage(const uint8_t* data, size_t size, SourceImage& image)
{
    auto startsWith = [&](const char* signature, size_t length) {
        return size >= length && std::memcmp(data, signature, length) == 0;
    };
    if (startsWith("DDS ", 4))
        return readDds(data, size, image);
    if (startsWith("\xFF\xD8", 2))
        return readJpeg(data, size, image);
    if (startsWith("BM", 2))
        return readBmp(data, size, image);
    return D3DXERR_INVALIDDATA;
}

} // namespace d3dx
