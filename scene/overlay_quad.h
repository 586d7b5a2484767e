// Screen quads: the loading pictures and the fade from black are drawn as two
// triangles through one small dynamic vertex buffer, placed by the matrix stack.
#pragma once

#include <d3d9.h>

class DeviceStateCache;

struct OverlayVertex {
    float x, y, z;
    DWORD colour; // ARGB
    float tu0, tv0;
    float tu1, tv1; // never written
};
static_assert(sizeof(OverlayVertex) == 32, "the quad buffer's stride");

constexpr DWORD overlayFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2; // 0x242
constexpr UINT quadVertexCount = 6;
constexpr UINT quadBufferBytes = quadVertexCount * sizeof(OverlayVertex);

extern IDirect3DVertexBuffer9* quadVertexBuffer;

// Creates the quad buffer on the device; false when it cannot.
bool createQuadVertexBuffer();

// Writes the six vertices of one quad (the whole buffer). False, with nothing
// written, when the buffer cannot be locked.
bool writeQuad(const OverlayVertex (&vertices)[quadVertexCount], DWORD lockFlags);

// Draws the buffer's two triangles with the matrix stack translated by
// (x, y, z) as the world transform.
void drawQuadAt(float x, float y, float z);

// Stage 0 colours with the texture times the vertex colour. The entries are
// forgotten first, so the states reach the device even where something set
// them directly since.
void modulateTextureByColour(DeviceStateCache& cache);
