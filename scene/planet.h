// The planet: a unit sphere at the origin, north pole on +y, drawn every frame
// as its lit surface and a translucent atmosphere shell around it. The
// sun's angle turns the light around it; it never moves.
#pragma once

#include "scene/atmosphere_reach.h"
#include "scene/detail_levels.h"

#include <d3d9.h>
#include <d3dx9mesh.h>

// The planet mesh's vertex: 44 bytes, stream 0.
struct PlanetVertex {
    float position[3];
    float normal[3];
    float u, v;
    float tangent[3]; // along growing u
};
static_assert(sizeof(PlanetVertex) == 44, "the planet's vertex stride");

// Position, normal, texture coordinates and tangent. The vertex programs also
// declare a binormal input, which they never read: they recompute it from the
// normal and the tangent, so the stream does not carry it.
extern const D3DVERTEXELEMENT9 planetVertexDeclaration[5];

// The size both planet maps are requested at for a detail level, on a device
// whose capabilities could (`capsKnown`) or could not be read.
MapSize textureSize(int detailLevel, bool capsKnown, DWORD maxTextureWidth, UINT availableTextureMem);

// The exponent that narrows the atmosphere's glow towards the sun as the
// camera at `distance` from the centre moves away.
float glowExponent(float distance);

class CPlanet {
public:
    // One loading stage, 5 down to 1: the mesh, the programs, the normal map,
    // nothing, the colour map.
    void Load(int detailLevel, int stage);
    // The lit surface, with the camera at `distance` from the centre; leaves
    // the fixed pipeline in place.
    void DrawSurface(float distance);
    // The atmosphere shell over the surface and the sky behind it, left out
    // where it can change no pixel.
    void DrawAtmosphere(float distance);
    void Release();

    IDirect3DTexture9* colorMap = nullptr;
    IDirect3DTexture9* normalMap = nullptr;
    ID3DXMesh* mesh = nullptr;
    IDirect3DVertexDeclaration9* vertexDeclaration = nullptr;
    IDirect3DVertexShader9* surfaceVertexShader = nullptr;
    IDirect3DPixelShader9* surfacePixelShader = nullptr;
    IDirect3DVertexShader9* atmosphereVertexShader = nullptr;
    IDirect3DPixelShader9* atmospherePixelShader = nullptr;
    // Picks the shell's faces that can add light in a frame; read as the
    // mesh and the maps load.
    AtmosphereReach atmosphereReach;

private:
    void DrawShell(float distance);
    void LoadMesh();
    void LoadPrograms();
    void LoadMap(int id, int detailLevel, D3DFORMAT format, DWORD filter, IDirect3DTexture9** map);
};
