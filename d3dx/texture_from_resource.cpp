// D3DXCreateTextureFromResourceExA: the same from an RCDATA resource of a module
// (null: the program's own).
#include "d3dx/resource_bytes.h"

#include <d3dx9.h>

extern "C" HRESULT WINAPI D3DXCreateTextureFromResourceExA(IDirect3DDevice9* device, HMODULE srcmodule,
                                                           const char* resource, UINT width, UINT height,
                                                           UINT miplevels, DWORD usage, D3DFORMAT format,
                                                           D3DPOOL pool, DWORD filter, DWORD mipfilter,
                                                           D3DCOLOR colorkey, D3DXIMAGE_INFO* srcinfo,
                                                           PALETTEENTRY* palette, IDirect3DTexture9** texture)
{
    if (!texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    const ResourceBytes bytes = findResourceBytes(srcmodule, resource, rcdataType());
    if (!bytes.data || bytes.size == 0)
        return D3DXERR_INVALIDDATA;
    return D3DXCreateTextureFromFileInMemoryEx(device, bytes.data, bytes.size, width, height, miplevels, usage,
                                               format, pool, filter, mipfilter, colorkey, srcinfo, palette,
                                               texture);
}
