// The sun and its glare: a stack of additive, camera-facing sprites at the
// sun's place 50 units out in the planet's equatorial plane, spinning about
// the line of sight as the sun drifts, and a lens flare strung along the line
// from the screen centre through the sun. How much of each shows follows how
// close the line of sight to the sun passes to the planet.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

#include "assets/resource_ids.h"
#include "scene/overlay_quad.h"
#include "scene/sprite_reach.h"

#include <map>

class VSaver;
struct SunRamps;

// The sun's one quad: a triangle strip of four vertices, a diamond of
// half-diagonal 1 in its own plane, placed, sized and turned by the world
// transform of each draw.
constexpr UINT sunQuadVertices = 4;

class CSun {
public:
    // Reads the camera placement of each frame from the saver's view block.
    explicit CSun(const VSaver& saver);
    CSun(const CSun&) = delete;
    CSun& operator=(const CSun&) = delete;

    // Builds the flare and the quad and loads the pictures. A load that fails
    // leaves its picture out of the drawing, a quad that cannot be made the
    // whole sun; always true.
    bool Create();
    // Draws the sun at `angle` for a camera looking along `view` (target minus
    // eye), with the sprites' sizes scaled by `scale`. It sets its states on
    // the device itself, behind the state cache; the depth test is on again
    // when it returns, as the cache holds it.
    void Draw(float angle, const D3DXVECTOR3& view, float scale);
    void Release();

    IDirect3DTexture9* glowTexture = nullptr;
    IDirect3DTexture9* softRaysTexture = nullptr;
    IDirect3DTexture9* longRaysTexture = nullptr;
    IDirect3DTexture9* coreTexture = nullptr;
    IDirect3DTexture9* flareTextures[LAST_FLARE_PICTURE - FIRST_FLARE_PICTURE + 1] = {};
    IDirect3DTexture9* burstTextures[LAST_BURST_PICTURE - FIRST_BURST_PICTURE + 1] = {};
    IDirect3DVertexBuffer9* quadBuffer = nullptr;
    // The two corner vectors of every quad, square to the view direction.
    D3DXVECTOR3 billboardUp = {0, 0, 0};
    D3DXVECTOR3 billboardSide = {0, 0, 0};
    D3DXVECTOR3 sunPosition = {0, 0, 0};

private:
    // The picture loaded from resource `id`, or where it goes.
    IDirect3DTexture9** textureSlot(int id);
    // Writes the diamond into a buffer of its own, once.
    bool CreateQuad();
    // Draws the diamond with half-diagonal `h`, facing the camera, placed by
    // the matrix stack's top.
    void DrawQuadAt(float h);
    void PlaceSprite(const D3DXVECTOR3& view, float spin, float h);
    void SetUpAdditiveState();
    // Cuts the sprite of half-diagonal `h` at `place` drawn with `factor`
    // from `picture` to the screen rectangle it can add light to; false when
    // there is none.
    bool CutToReach(int picture, const D3DXVECTOR3& place, float h, DWORD factor);
    // The stack of sprite rows at the sun, each as its ramps allow.
    void DrawSprites(const SunRamps& ramps, const D3DXVECTOR3& view, float scale, float spinBase);
    // The flare's 52 elements at `alpha`, placed along `origin` + t `direction`.
    void DrawFlares(float alpha, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction);
    // One flare element: a sun quad of half-diagonal `h` at (x, y, z).
    void DrawFlareQuad(float h, float x, float y, float z);

    const VSaver& saver_;
    // The view transform the frame set, while the sun borrows the device's.
    D3DXMATRIX frameView_;
    // The frame's viewport and projection, which the sun leaves as they are,
    // read once a frame for the cuts; false when the device would not say.
    D3DVIEWPORT9 frameViewport_;
    D3DXMATRIX frameProjection_;
    bool frameLensKnown_ = false;
    // How far out each sprite row's picture can add light, by resource number.
    std::map<int, SpriteReach> reach_;
};
