// The sun and its glare: a stack of additive, camera-facing sprites at the
// sun's place 50 units out in the planet's equatorial plane, spinning about
// the line of sight as the sun drifts, and a lens flare strung along the line
// from the screen centre through the sun. How much of each shows follows how
// close the line of sight to the sun passes to the planet.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

#include "overlay_quad.h"
#include "resource_ids.h"

class VSaver;
struct SunRamps;

// One sun quad: a triangle strip of four vertices.
constexpr UINT sunQuadVertices = 4;
using SunQuad = OverlayVertex[sunQuadVertices];

class CSun {
public:
    // Reads the camera placement of each frame from the saver's view block.
    explicit CSun(const VSaver& saver);
    CSun(const CSun&) = delete;
    CSun& operator=(const CSun&) = delete;

    // Builds the flare and loads the pictures. A load that fails leaves its
    // picture out of the drawing; always true.
    bool Create();
    // Draws the sun at `angle` for a camera looking along `view` (target minus
    // eye), with the sprites' sizes scaled by `scale`.
    void Draw(float angle, const D3DXVECTOR3& view, float scale);
    // The flare's 52 elements at `alpha`, placed along `origin` + t `direction`.
    void DrawFlares(float alpha, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction);
    // One flare element: a sun quad of half-diagonal `h` at (x, y, z).
    void DrawFlareQuad(float h, float x, float y, float z, DWORD colour);
    void Release();

    IDirect3DTexture9* glowTexture = nullptr;
    IDirect3DTexture9* softRaysTexture = nullptr;
    IDirect3DTexture9* longRaysTexture = nullptr;
    IDirect3DTexture9* coreTexture = nullptr;
    IDirect3DTexture9* flareTextures[LAST_FLARE_PICTURE - FIRST_FLARE_PICTURE + 1] = {};
    IDirect3DTexture9* burstTextures[LAST_BURST_PICTURE - FIRST_BURST_PICTURE + 1] = {};
    // The two corner vectors of every quad, square to the view direction.
    D3DXVECTOR3 billboardUp = {0, 0, 0};
    D3DXVECTOR3 billboardSide = {0, 0, 0};
    D3DXVECTOR3 sunPosition = {0, 0, 0};

private:
    // The picture loaded from resource `id`, or where it goes.
    IDirect3DTexture9** textureSlot(int id);
    // The diamond of half-diagonal `h` facing the camera.
    void MakeQuad(float h, DWORD colour, SunQuad& quad) const;
    // Draws `quad` with the matrix stack's top as the world transform.
    void DrawQuadAt(const SunQuad& quad);
    void PlaceSprite(const D3DXVECTOR3& view, float spin, const SunQuad& quad);
    void SetUpAdditiveState();
    // The stack of sprite rows at the sun, each as its ramps allow.
    void DrawSprites(const SunRamps& ramps, const D3DXVECTOR3& view, float scale, float spinBase);

    const VSaver& saver_;
};
