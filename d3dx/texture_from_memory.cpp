// D3DXCreateTextureFromFileInMemoryEx: a texture from a DDS, JPEG or BMP file in
// memory, at the asked size, level count, format and pool, with the asked filters.
// Taken: formats D3DFMT_A8R8G8B8 and D3DFMT_DXT5, usage 0, no colour key; anything
// else fails with D3DERR_INVALIDCALL rather than giving something else.
#include "d3dx/level_builder.h"
#include "d3dx/source_image.h"
#include "d3dx/source_prefetch.h"
#include "d3dx/texture_create.h"

#include <d3dx9.h>

#include <new>
#include <optional>

namespace d3dx {

namespace {

constexpr DWORD filterTypeMask = 0xFF; // the rest are flags: mirror, dither, sRGB, skipped DDS levels

// D3DX_DEFAULT as filter means a dithered triangle filter, as mip filter a box filter.
// Dithering changes nothing when 8-bit channels stay 8-bit, and mirrored edges are not
// asked for by anything we load, so only the filter type counts.
std::optional<ResampleFilter> filterOf(DWORD filter, ResampleFilter byDefault)
{
    if (filter == D3DX_DEFAULT)
        return byDefault;
    switch (filter & filterTypeMask) {
    case D3DX_FILTER_POINT:
        return ResampleFilter::Point;
    case D3DX_FILTER_LINEAR:
        return ResampleFilter::Linear;
    case D3DX_FILTER_TRIANGLE:
        return ResampleFilter::Triangle;
    case D3DX_FILTER_BOX:
        return ResampleFilter::Box;
    default:
        return std::nullopt; // D3DX_FILTER_NONE (no scaling, clipped) is not offered
    }
}

UINT sizeOf(UINT asked, UINT file)
{
    return asked == 0 || asked == D3DX_DEFAULT ? file : asked;
}

UINT fullChainLength(UINT width, UINT height)
{
    UINT length = 1;
    for (UINT side = width > height ? width : height; side > 1; side >>= 1)
        ++length;
    return length;
}

void describe(const SourceImage& image, D3DXIMAGE_INFO& info)
{
    info.Width = image.levels.front().width;
    info.Height = image.levels.front().height;
    info.Depth = 1;
    info.MipLevels = UINT(image.levels.size());
    info.Format = image.fileFormatCode;
    info.ResourceType = D3DRTYPE_TEXTURE;
    info.ImageFileFormat = image.fileFormat;
}

HRESULT createTexture(IDirect3DDevice9* device, const uint8_t* data, size_t size, UINT width, UINT height,
                      UINT mipLevels, D3DFORMAT format, D3DPOOL pool, const LevelFormat& levelFormat,
                      D3DXIMAGE_INFO* sourceInfo, IDirect3DTexture9** texture)
{
    SourceImage source;
    HRESULT result = readSourceImageOnce(data, size, source);
    if (FAILED(result))
        return result;
    if (sourceInfo)
        describe(source, *sourceInfo);

    TextureShape shape{sizeOf(width, source.levels.front().width), sizeOf(height, source.levels.front().height),
                       0, format};
    if (shape.width > maxSourceSize || shape.height > maxSourceSize)
        return D3DERR_INVALIDCALL;
    UINT fullChain = fullChainLength(shape.width, shape.height);
    shape.levels = mipLevels == 0 || mipLevels > fullChain ? fullChain : mipLevels;
    return createFilledTexture(
        device, shape, pool,
        [&](const std::vector<TargetLevel>& levels) { return buildLevels(source, levels, levelFormat); },
        texture);
}

} // namespace

} // namespace d3dx

extern "C" HRESULT WINAPI D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* srcdata,
                                                              UINT srcdatasize, UINT width, UINT height,
                                                              UINT miplevels, DWORD usage, D3DFORMAT format,
                                                              D3DPOOL pool, DWORD filter, DWORD mipfilter,
                                                              D3DCOLOR colorkey, D3DXIMAGE_INFO* srcinfo,
                                                              PALETTEENTRY* /*palette: only for P8 targets*/,
                                                              IDirect3DTexture9** texture)
{
    if (!texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    const std::optional<d3dx::ResampleFilter> scaling = d3dx::filterOf(filter, d3dx::ResampleFilter::Triangle);
    const std::optional<d3dx::ResampleFilter> mipmapping = d3dx::filterOf(mipfilter, d3dx::ResampleFilter::Box);
    if (!device || !srcdata || srcdatasize == 0 || usage != 0 || colorkey != 0 || !scaling || !mipmapping ||
        (format != D3DFMT_A8R8G8B8 && format != D3DFMT_DXT5))
        return D3DERR_INVALIDCALL;
    try {
        return d3dx::createTexture(device, static_cast<const uint8_t*>(srcdata), srcdatasize, width, height,
                                   miplevels, format, pool, {format, *scaling, *mipmapping}, srcinfo, texture);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL; // nothing may escape into a caller that knows no C++
    }
}
