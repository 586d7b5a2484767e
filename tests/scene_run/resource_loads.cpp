#include "tests/scene_run/resource_loads.h"

ResourceLoads resourceLoads;

namespace {

int idOf(const char* resource)
{
    return IS_INTRESOURCE(resource) ? static_cast<int>(reinterpret_cast<ULONG_PTR>(resource)) : -1;
}

const char* substituted(const char* resource)
{
    const auto found = resourceLoads.substitutes.find(idOf(resource));
    return found == resourceLoads.substitutes.end() ? resource : MAKEINTRESOURCEA(found->second);
}

} // namespace

extern "C" {

HRESULT WINAPI __real_D3DXCompileShaderFromResourceA(HMODULE, const char*, const D3DXMACRO*, ID3DXInclude*,
                                                     const char*, const char*, DWORD, ID3DXBuffer**, ID3DXBuffer**,
                                                     ID3DXConstantTable**);
HRESULT WINAPI __real_D3DXCreateTextureFromResourceExA(IDirect3DDevice9*, HMODULE, const char*, UINT, UINT, UINT,
                                                       DWORD, D3DFORMAT, D3DPOOL, DWORD, DWORD, D3DCOLOR,
                                                       D3DXIMAGE_INFO*, PALETTEENTRY*, IDirect3DTexture9**);

HRESULT WINAPI __wrap_D3DXCompileShaderFromResourceA(HMODULE module, const char* resource, const D3DXMACRO* defines,
                                                     ID3DXInclude* include, const char* entryPoint,
                                                     const char* profile, DWORD flags, ID3DXBuffer** code,
                                                     ID3DXBuffer** messages, ID3DXConstantTable** constants)
{
    ResourceLoad load{};
    load.kind = ResourceLoad::Program;
    load.module = module;
    load.id = idOf(resource);
    load.entryPoint = entryPoint ? entryPoint : "";
    load.profile = profile ? profile : "";
    load.flags = flags;
    load.withDefines = defines != nullptr;
    load.withInclude = include != nullptr;
    load.constantTableRequested = constants != nullptr;
    resourceLoads.seen.push_back(load);
    return __real_D3DXCompileShaderFromResourceA(module, substituted(resource), defines, include, entryPoint,
                                                 profile, flags, code, messages, constants);
}

HRESULT WINAPI __wrap_D3DXCreateTextureFromResourceExA(IDirect3DDevice9* device, HMODULE module,
                                                       const char* resource, UINT width, UINT height,
                                                       UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                                       DWORD filter, DWORD mipFilter, D3DCOLOR colourKey,
                                                       D3DXIMAGE_INFO* information, PALETTEENTRY* palette,
                                                       IDirect3DTexture9** texture)
{
    ResourceLoad load{};
    load.kind = ResourceLoad::Texture;
    load.module = module;
    load.id = idOf(resource);
    load.width = width;
    load.height = height;
    load.mipLevels = mipLevels;
    load.usage = usage;
    load.format = format;
    load.pool = pool;
    load.filter = filter;
    load.mipFilter = mipFilter;
    load.colourKey = colourKey;
    resourceLoads.seen.push_back(load);
    return __real_D3DXCreateTextureFromResourceExA(device, module, substituted(resource), width, height, mipLevels,
                                                   usage, format, pool, filter, mipFilter, colourKey, information,
                                                   palette, texture);
}

} // extern "C"
