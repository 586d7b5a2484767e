#include "tests/d3dx_textures/texture_test_support.h"

#include "tests/support/test_device.h"

#include <cstring>

Bytes fixtureBytes(int id)
{
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10));
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* data = static_cast<const uint8_t*>(loaded ? LockResource(loaded) : nullptr);
    return data ? Bytes(data, data + SizeofResource(module, found)) : Bytes();
}

Bytes ddsDxt5LevelBytes(const Bytes& file, unsigned width, unsigned height, unsigned level)
{
    auto levelSize = [](unsigned w, unsigned h) { return size_t((w + 3) / 4) * ((h + 3) / 4) * 16; };
    size_t offset = 128;
    for (unsigned i = 0; i < level; ++i)
        offset += levelSize(std::max(1u, width >> i), std::max(1u, height >> i));
    size_t size = levelSize(std::max(1u, width >> level), std::max(1u, height >> level));
    return offset + size <= file.size() ? Bytes(file.begin() + offset, file.begin() + offset + size) : Bytes();
}

LoadFunction wineLoad()
{
    return wineD3dxFunction(D3DXCreateTextureFromFileInMemoryEx, "D3DXCreateTextureFromFileInMemoryEx");
}

HRESULT loadTexture(LoadFunction load, IDirect3DDevice9* device, const void* data, UINT size,
                    const LoadArguments& arguments, TexturePointer& texture, D3DXIMAGE_INFO* info)
{
    IDirect3DTexture9* created = nullptr;
    HRESULT result = load(device, data, size, arguments.width, arguments.height, arguments.mipLevels, 0,
                          arguments.format, arguments.pool, arguments.filter, arguments.mipFilter, 0, info, nullptr,
                          &created);
    texture.reset(created);
    return result;
}

namespace {

// Not one of ours: only Wine's is ever called, so only its type is named here.
using LoadSurfaceFunction = decltype(&D3DXLoadSurfaceFromSurface);

LoadSurfaceFunction wineLoadSurface()
{
    HMODULE wine = wineD3dx();
    return wine ? reinterpret_cast<LoadSurfaceFunction>(
                      reinterpret_cast<void*>(GetProcAddress(wine, "D3DXLoadSurfaceFromSurface")))
                : nullptr;
}

std::vector<uint32_t> lockedPixels(IDirect3DSurface9* surface, UINT width, UINT height)
{
    std::vector<uint32_t> pixels;
    D3DLOCKED_RECT locked;
    if (FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
        return pixels;
    pixels.resize(size_t(width) * height);
    for (UINT y = 0; y < height; ++y)
        std::memcpy(&pixels[size_t(y) * width], static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch,
                    width * 4);
    surface->UnlockRect();
    return pixels;
}

} // namespace

std::vector<uint32_t> levelPixels(IDirect3DDevice9* device, IDirect3DTexture9* texture, UINT level)
{
    D3DSURFACE_DESC description;
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(texture->GetLevelDesc(level, &description)) || FAILED(texture->GetSurfaceLevel(level, &surface)))
        return {};
    std::unique_ptr<IDirect3DSurface9, ComRelease> owned(surface);
    if (description.Format == D3DFMT_A8R8G8B8)
        return lockedPixels(surface, description.Width, description.Height);

    LoadSurfaceFunction loadSurface = wineLoadSurface();
    IDirect3DSurface9* decoded = nullptr;
    if (!loadSurface || FAILED(device->CreateOffscreenPlainSurface(description.Width, description.Height,
                                                                   D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &decoded,
                                                                   nullptr)))
        return {};
    std::unique_ptr<IDirect3DSurface9, ComRelease> ownedDecoded(decoded);
    if (FAILED(loadSurface(decoded, nullptr, nullptr, surface, nullptr, nullptr, D3DX_FILTER_NONE, 0)))
        return {};
    return lockedPixels(decoded, description.Width, description.Height);
}

Bytes levelBytes(IDirect3DTexture9* texture, UINT level)
{
    D3DSURFACE_DESC description;
    D3DLOCKED_RECT locked;
    if (FAILED(texture->GetLevelDesc(level, &description)) ||
        FAILED(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY)))
        return {};
    bool blocks = description.Format == D3DFMT_DXT5;
    UINT rows = blocks ? (description.Height + 3) / 4 : description.Height;
    size_t rowBytes = blocks ? size_t((description.Width + 3) / 4) * 16 : size_t(description.Width) * 4;
    Bytes bytes;
    for (UINT row = 0; row < rows; ++row) {
        const uint8_t* start = static_cast<const uint8_t*>(locked.pBits) + row * locked.Pitch;
        bytes.insert(bytes.end(), start, start + rowBytes);
    }
    texture->UnlockRect(level);
    return bytes;
}

std::vector<uint32_t> drawnPixels(IDirect3DDevice9* device, IDirect3DTexture9* texture)
{
    D3DSURFACE_DESC description;
    texture->GetLevelDesc(0, &description);
    float w = float(description.Width), h = float(description.Height);
    struct Vertex {
        float x, y, z, rhw, u, v;
    };
    // Pixel centres on texel centres: the quad's corners sit half a pixel up and left.
    const Vertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0, 0}, {w - 0.5f, -0.5f, 0, 1, 1, 0},
                            {-0.5f, h - 0.5f, 0, 1, 0, 1}, {w - 0.5f, h - 0.5f, 0, 1, 1, 1}};
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    device->BeginScene();
    device->SetTexture(0, texture);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
    device->EndScene();
    device->SetTexture(0, nullptr);

    IDirect3DSurface9* backBuffer = nullptr;
    IDirect3DSurface9* copy = nullptr;
    D3DSURFACE_DESC screen;
    std::vector<uint32_t> pixels;
    if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) &&
        SUCCEEDED(backBuffer->GetDesc(&screen)) &&
        SUCCEEDED(device->CreateOffscreenPlainSurface(screen.Width, screen.Height, screen.Format,
                                                      D3DPOOL_SYSTEMMEM, &copy, nullptr)) &&
        SUCCEEDED(device->GetRenderTargetData(backBuffer, copy))) {
        std::vector<uint32_t> all = lockedPixels(copy, screen.Width, screen.Height);
        for (UINT y = 0; y < description.Height && !all.empty(); ++y) {
            for (UINT x = 0; x < description.Width; ++x)
                pixels.push_back(all[size_t(y) * screen.Width + x] & 0xFFFFFF);
        }
    }
    if (copy)
        copy->Release();
    if (backBuffer)
        backBuffer->Release();
    return pixels;
}
