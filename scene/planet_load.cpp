// The planet's loading stages: its mesh with tangents, its four programs from
// the shader text, and its two maps sized to the device.
#include "scene/planet.h"

#include "assets/resource_ids.h"
#include "d3dx/com_release.h"
#include "host/device/device.h"

#include <d3dx9.h>

namespace {


HRESULT createProgram(const DWORD* code, IDirect3DVertexShader9** shader)
{
    return device->CreateVertexShader(code, shader);
}

HRESULT createProgram(const DWORD* code, IDirect3DPixelShader9** shader)
{
    return device->CreatePixelShader(code, shader);
}

// Assembles one program of the shader text and creates it; the assembler's
// messages are shown first when asked for.
template <typename Shader>
void loadProgram(const char* entryPoint, const char* profile, bool showMessages, Shader** shader)
{
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* messages = nullptr;
    D3DXCompileShaderFromResourceA(nullptr, MAKEINTRESOURCEA(PLANET_PROGRAMS), nullptr, nullptr, entryPoint,
                                   profile, 0, &code, &messages, nullptr);
    if (messages && showMessages)
        MessageBoxA(nullptr, static_cast<const char*>(messages->GetBufferPointer()), nullptr, MB_OK);
    if (code && FAILED(createProgram(static_cast<const DWORD*>(code->GetBufferPointer()), shader)))
        *shader = nullptr;
    releaseAndClear(code);
    releaseAndClear(messages);
}

} // namespace

const D3DVERTEXELEMENT9 planetVertexDeclaration[5] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
    {0, 24, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    {0, 32, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TANGENT, 0},
    D3DDECL_END(),
};

MapSize textureSize(int detailLevel, bool capsKnown, DWORD maxTextureWidth, UINT availableTextureMem)
{
    MapSize size = detailFor(detailLevel).planetMaps;
    if (capsKnown) {
        if (maxTextureWidth < 4096)
            size.width = 2048;
        // 4096-wide maps only with at least 100 MiB of texture memory (counted
        // in whole MiB); the height stays.
        if ((availableTextureMem & 0xFFF00000u) < 0x6400000u && size.width > 2048)
            size.width = 2048;
    }
    return size;
}

void CPlanet::Load(int detailLevel, int stage)
{
    switch (stage) {
    case 5: LoadMesh(); break;
    case 4: LoadPrograms(); break;
    case 3: LoadMap(PLANET_NORMAL_MAP, detailLevel, D3DFMT_A8R8G8B8, D3DX_DEFAULT, &normalMap); break;
    // Stored compressed, the colour map is decoded once here: the surface reads
    // it several texels a pixel, and a driver without a graphics processor
    // reads plain texels far faster than compressed blocks. Scene assembly
    // sets its sampler (0) to filter anisotropically, but the sky's pass sets
    // sampler 0 to linear filtering on the device, the overlays through the
    // cache, and nothing sets it back: from the second frame on the colour
    // map is filtered linearly between its mipmaps. The normal map's sampler
    // keeps the anisotropic filter.
    case 1: LoadMap(PLANET_COLOUR_MAP, detailLevel, D3DFMT_A8R8G8B8, D3DX_FILTER_TRIANGLE, &colorMap); break;
    default: break;
    }
}

// The sphere as stored has no tangents: it is cloned into the planet's layout,
// its tangents computed, and cloned once more into the mesh that is drawn. A
// step that fails leaves no mesh, and the planet is not drawn.
void CPlanet::LoadMesh()
{
    ID3DXMesh* loaded = nullptr;
    ID3DXMesh* withTangents = nullptr;
    // The tangents need no neighbours and the surface no materials: neither is asked for.
    D3DXLoadMeshFromXResource(nullptr, MAKEINTRESOURCEA(PLANET_SPHERE_MESH), MAKEINTRESOURCEA(10), D3DXMESH_SYSTEMMEM,
                              device, nullptr, nullptr, nullptr, nullptr, &loaded);
    if (loaded && SUCCEEDED(loaded->CloneMesh(D3DXMESH_MANAGED, planetVertexDeclaration, device, &withTangents)) &&
        SUCCEEDED(D3DXComputeTangent(withTangents, 0, 0, 0, TRUE, nullptr)) &&
        FAILED(withTangents->CloneMesh(D3DXMESH_MANAGED, planetVertexDeclaration, device, &mesh)))
        mesh = nullptr;
    releaseAndClear(loaded);
    releaseAndClear(withTangents);

    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    if (mesh && (FAILED(mesh->GetDeclaration(declaration)) ||
                 FAILED(device->CreateVertexDeclaration(declaration, &vertexDeclaration))))
        vertexDeclaration = nullptr;
    atmosphereReach.readMesh(mesh);
}

void CPlanet::LoadPrograms()
{
    loadProgram("VS_Main_Ultra", "vs.1.1", true, &surfaceVertexShader);
    loadProgram("PS2_Main_Ultra", "ps.2.0", false, &surfacePixelShader);
    loadProgram("VS_Atmosphere", "vs.1.1", true, &atmosphereVertexShader);
    loadProgram("PS2_Atmosphere", "ps.2.0", true, &atmospherePixelShader);
}

// Each map is made in system memory, where the atmosphere's bound reads its
// texels, and copied into the device's pool; the copy in system memory goes.
void CPlanet::LoadMap(int id, int detailLevel, D3DFORMAT format, DWORD filter, IDirect3DTexture9** map)
{
    *map = nullptr;
    D3DCAPS9 caps = {};
    const bool capsKnown = SUCCEEDED(device->GetDeviceCaps(&caps));
    const MapSize size = textureSize(detailLevel, capsKnown, caps.MaxTextureWidth,
                                       capsKnown ? device->GetAvailableTextureMem() : 0);
    IDirect3DTexture9* staged = nullptr;
    if (FAILED(D3DXCreateTextureFromResourceExA(device, nullptr, MAKEINTRESOURCEA(id), size.width, size.height,
                                                0, 0, format, D3DPOOL_SYSTEMMEM, filter, filter, 0, nullptr,
                                                nullptr, &staged)))
        return;
    if (id == PLANET_NORMAL_MAP)
        atmosphereReach.readNormalMap(staged);
    else
        atmosphereReach.readColourMap(staged);
    D3DSURFACE_DESC description;
    if (SUCCEEDED(staged->GetLevelDesc(0, &description)) &&
        SUCCEEDED(device->CreateTexture(description.Width, description.Height, staged->GetLevelCount(), 0,
                                        description.Format, largeMapPool, map, nullptr)) &&
        FAILED(device->UpdateTexture(staged, *map)))
        releaseAndClear(*map);
    releaseAndClear(staged);
}

void CPlanet::Release()
{
    releaseAndClear(colorMap);
    releaseAndClear(normalMap);
    releaseAndClear(mesh);
    releaseAndClear(vertexDeclaration);
    releaseAndClear(surfaceVertexShader);
    releaseAndClear(surfacePixelShader);
    releaseAndClear(atmospherePixelShader);
    releaseAndClear(atmosphereVertexShader);
}
