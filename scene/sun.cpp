#include "scene/sun.h"

#include "assets/resource_ids.h"
#include "d3dx/com_release.h"
#include "host/device/device.h"
#include "scene/overlay_quad.h"
#include "scene/sun_sight.h"
#include "scene/sun_tables.h"
#include "shell/saver/saver.h"

#include <d3dx9tex.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float sunDistance = 50.0f;
constexpr float flareElementScale = 0.4f;
// Below this the flare would not show.
constexpr float faintestFlare = 0.5f;

constexpr int sharpPictures[] = {SUN_GLOW_PICTURE, SUN_CORE_PICTURE, SUN_SOFT_RAYS_PICTURE, SUN_LONG_RAYS_PICTURE};

float rampValue(const SunRamps& ramps, SunRamp ramp)
{
    switch (ramp) {
    case SunRamp::Halo:
        return ramps.halo;
    case SunRamp::Clear:
        return ramps.clear;
    case SunRamp::Hidden:
        return ramps.hidden;
    case SunRamp::None:
        break;
    }
    return 1.0f;
}

void setDepth(SunDepth depth)
{
    device->SetRenderState(D3DRS_ZENABLE, depth == SunDepth::Off ? FALSE : TRUE);
    if (depth != SunDepth::Off)
        device->SetRenderState(D3DRS_ZFUNC, depth == SunDepth::Behind ? D3DCMP_GREATER : D3DCMP_LESSEQUAL);
}

DWORD channel(float value) { return static_cast<DWORD>(value * 255.0f); }

// A direction's part of `column` of its image under `m`, without the
// translation: x m0 + y m1 + z m2.
float rowSum(const D3DXVECTOR3& v, const D3DXMATRIX& m, int column)
{
    return v.x * m.m[0][column] + v.y * m.m[1][column] + v.z * m.m[2][column];
}

// The point `p` under `m` (a row vector with w = 1), divided by its w.
D3DXVECTOR3 transformPoint(const D3DXVECTOR3& p, const D3DXMATRIX& m)
{
    const auto column = [&](int c) { return p.x * m.m[0][c] + p.y * m.m[1][c] + p.z * m.m[2][c] + m.m[3][c]; };
    const float w = column(3);
    return D3DXVECTOR3(column(0) / w, column(1) / w, column(2) / w);
}

} // namespace

CSun::CSun(const VSaver& saver) : saver_(saver) {}

IDirect3DTexture9** CSun::textureSlot(int id)
{
    switch (id) {
    case SUN_GLOW_PICTURE:
        return &glowTexture;
    case SUN_LONG_RAYS_PICTURE:
        return &longRaysTexture;
    case SUN_SOFT_RAYS_PICTURE:
        return &softRaysTexture;
    case SUN_CORE_PICTURE:
        return &coreTexture;
    }
    if (id >= FIRST_FLARE_PICTURE)
        return &flareTextures[id - FIRST_FLARE_PICTURE];
    return &burstTextures[id - FIRST_BURST_PICTURE];
}

bool CSun::Create()
{
    buildFlareElements();
    CreateQuad();
    const auto load = [this](int id, DWORD mipFilter) {
        D3DXCreateTextureFromResourceExA(device, saver_.instance, MAKEINTRESOURCEA(id), D3DX_DEFAULT, D3DX_DEFAULT,
                                         D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, mipFilter,
                                         0, nullptr, nullptr, textureSlot(id));
    };
    for (int id : sharpPictures)
        load(id, D3DX_FILTER_POINT);
    for (int id = FIRST_BURST_PICTURE; id <= LAST_FLARE_PICTURE; ++id)
        load(id, D3DX_FILTER_TRIANGLE);
    for (std::size_t i = 0; i < sunSpriteRowCount; ++i) {
        const int id = sunSpriteRows[i].texture;
        if (!reach_.count(id))
            reach_[id].measure(*textureSlot(id));
    }
    for (int id = FIRST_FLARE_PICTURE; id <= LAST_FLARE_PICTURE; ++id)
        reach_[id].measure(*textureSlot(id));
    return true;
}

// A diamond with its corners up, right, left and down in its own plane (x to
// the camera's side, y up); the picture on it turned by 45 degrees. Every
// sprite and flare element draws these same four vertices: nothing is written
// per frame, so no draw waits for the device or makes it copy vertices.
bool CSun::CreateQuad()
{
    const float corners[sunQuadVertices][2] = {{0, 1}, {-1, 0}, {1, 0}, {0, -1}};
    const float uv[sunQuadVertices][2] = {{1, 0}, {1, 1}, {0, 0}, {0, 1}};
    void* data = nullptr;
    if (FAILED(device->CreateVertexBuffer(sunQuadVertices * sizeof(OverlayVertex), D3DUSAGE_WRITEONLY, overlayFvf,
                                          D3DPOOL_MANAGED, &quadBuffer, nullptr)) ||
        FAILED(quadBuffer->Lock(0, 0, &data, 0)) || !data) {
        releaseAndClear(quadBuffer);
        return false;
    }
    auto* vertices = static_cast<OverlayVertex*>(data);
    for (UINT i = 0; i < sunQuadVertices; ++i) {
        vertices[i] = {};
        vertices[i].x = corners[i][0];
        vertices[i].y = corners[i][1];
        vertices[i].colour = 0xFFFFFFFF;
        vertices[i].tu0 = uv[i][0];
        vertices[i].tv0 = uv[i][1];
    }
    quadBuffer->Unlock();
    return true;
}

// The diamond's corners in eye space, worked out here and handed to the
// device as the rows of the view transform (the world left as it is, the
// identity): the corner (1, 0) lands on the first row plus the last, (0, 1) on
// the second plus the last. Each corner is `h` along the camera's side or up
// from the centre, placed by the matrix stack's top. The products and sums are
// rounded in the order a vertex pipeline rounds them, so the corners come out
// where they would if they were sent with every draw.
void CSun::DrawQuadAt(float h)
{
    // world × view, each element summed over its four products in order.
    D3DXMATRIX placed;
    D3DXMatrixMultiply(&placed, matrixStack->GetTop(), &frameView_);
    const D3DXVECTOR3 side = h * billboardSide, up = h * billboardUp;
    D3DXMATRIX corners;
    for (int column = 0; column < 4; ++column) {
        corners.m[0][column] = rowSum(side, placed, column);
        corners.m[1][column] = rowSum(up, placed, column);
        corners.m[2][column] = column == 2 ? 1.0f : 0.0f;
        corners.m[3][column] = placed.m[3][column];
    }
    device->SetTransform(D3DTS_VIEW, &corners);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

void CSun::PlaceSprite(const D3DXVECTOR3& view, float spin, float h)
{
    matrixStack->Push();
    matrixStack->RotateAxisLocal(&view, spin);
    matrixStack->Translate(sunPosition.x, sunPosition.y, sunPosition.z);
    DrawQuadAt(h);
    matrixStack->Pop();
}

// Additive blending: texture times the row's colour (the texture factor), alpha
// from both. Set on the device itself, as the sun's rows change the depth
// states behind the cache.
void CSun::SetUpAdditiveState()
{
    device->SetFVF(overlayFvf);
    device->SetStreamSource(0, quadBuffer, 0, sizeof(OverlayVertex));
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
}

// Every sprite and flare element lies square to the line of sight, so its
// picture reaches the screen as a square turned and scaled alike in both
// directions: the circle its light stays within is a circle on the screen. The
// sampler filters between the two mip levels about its scale; the rounding
// of the derivatives may take it down to half a level finer.
bool CSun::CutToReach(int picture, const D3DXVECTOR3& place, float h, DWORD factor)
{
    const D3DVIEWPORT9& viewport = frameViewport_;
    const D3DXMATRIX& projection = frameProjection_;
    const D3DXVECTOR3 centre = transformPoint(place, frameView_);
    const SpriteReach& reach = reach_[picture];
    if (!frameLensKnown_ || !(centre.z > 0.01f) || reach.levelCount() == 0) {
        device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
        return true;
    }
    const D3DXVECTOR3 onScreen = transformPoint(centre, projection);
    const float pixelsPerUnit =
        std::max(projection._11 * viewport.Width, projection._22 * viewport.Height) / 2 / centre.z;
    // The picture's side on the screen, in pixels.
    const float side = std::sqrt(2.0f) * h * D3DXVec3Length(&billboardUp) * pixelsPerUnit;
    const float lod = std::log2(reach.size() / side);
    const float finest = lod - 0.6f, coarsest = lod + 0.1f;
    const unsigned first = finest > 0 ? static_cast<unsigned>(finest) : 0;
    const unsigned last = coarsest > 0 ? std::min(static_cast<unsigned>(coarsest) + 1, reach.levelCount() - 1) : 0;
    const float radius = reach.radius(first, last, factor) * side;
    if (!(radius > 0.0f))
        return false;
    // Two pixels more on each side for the half-pixel offset and the samples
    // of a pixel off its centre.
    const float x = viewport.X + (onScreen.x + 1) * viewport.Width / 2;
    const float y = viewport.Y + (1 - onScreen.y) * viewport.Height / 2;
    const auto clamp = [](float value, DWORD low, DWORD high) {
        return static_cast<LONG>(std::min(std::max(value, static_cast<float>(low)), static_cast<float>(high)));
    };
    const RECT cut = {clamp(std::floor(x - radius) - 2, viewport.X, viewport.X + viewport.Width),
                      clamp(std::floor(y - radius) - 2, viewport.Y, viewport.Y + viewport.Height),
                      clamp(std::ceil(x + radius) + 2, viewport.X, viewport.X + viewport.Width),
                      clamp(std::ceil(y + radius) + 2, viewport.Y, viewport.Y + viewport.Height)};
    if (cut.left >= cut.right || cut.top >= cut.bottom)
        return false;
    device->SetScissorRect(&cut);
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    return true;
}

void CSun::DrawSprites(const SunRamps& ramps, const D3DXVECTOR3& view, float scale, float spinBase)
{
    SunDepth depth = SunDepth::Test;
    for (std::size_t i = 0; i < sunSpriteRowCount; ++i) {
        const SunSpriteRow& row = sunSpriteRows[i];
        IDirect3DTexture9* picture = *textureSlot(row.texture);
        if ((row.clearOnly && !(ramps.clear > 0.0f)) || !picture)
            continue;
        const float h = row.size * scale * rampValue(ramps, row.sizeRamp);
        const DWORD alpha = rampedAlpha(row.alpha, rampValue(ramps, row.alphaRamp));
        // Nothing to add: no size, or no light.
        if (!(h > 0.0f) || alpha == 0 || !CutToReach(row.texture, sunPosition, h, alpha << 24 | row.rgb))
            continue;
        device->SetRenderState(D3DRS_TEXTUREFACTOR, alpha << 24 | row.rgb);
        if (row.depth != depth) {
            setDepth(row.depth);
            depth = row.depth;
        }
        device->SetTexture(0, picture);
        for (int spin = 0; spin < row.spinCount; ++spin)
            PlaceSprite(view, row.spins[spin].factor * spinBase + row.spins[spin].offset, h);
        if (depth == SunDepth::Behind) {
            device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
            depth = SunDepth::Test;
        }
    }
}

void CSun::Draw(float angle, const D3DXVECTOR3& view, float scale)
{
    if (!quadBuffer)
        return;
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    sunPosition = D3DXVECTOR3(sunDistance * std::cos(angle), 0.0f, sunDistance * std::sin(angle));

    const D3DXVECTOR3& eye = saver_.viewEye;
    const SunRamps ramps = sunRamps(sightLineDistance(eye, sunPosition));
    D3DXVECTOR3 towardsSun = sunPosition - eye;
    D3DXVec3Normalize(&towardsSun, &towardsSun);
    D3DXVECTOR3 forward = saver_.viewTarget - eye;
    D3DXVec3Normalize(&forward, &forward);

    billboardUp = saver_.viewUp;
    const D3DXVECTOR3 ahead = -saver_.viewBack;
    D3DXVec3Cross(&billboardSide, &ahead, &billboardUp);

    // The corners are handed over as the view transform, the world as the
    // identity; the frame's view comes back once the sun is drawn.
    device->GetTransform(D3DTS_VIEW, &frameView_);
    frameLensKnown_ = SUCCEEDED(device->GetViewport(&frameViewport_)) &&
                      SUCCEEDED(device->GetTransform(D3DTS_PROJECTION, &frameProjection_));
    D3DXMATRIX identity;
    device->SetTransform(D3DTS_WORLD, D3DXMatrixIdentity(&identity));
    SetUpAdditiveState();
    DrawSprites(ramps, view, scale, 8.0f * angle);

    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    const float flare = flareStrength(D3DXVec3Dot(&forward, &towardsSun), ramps.flare);
    if (flare > faintestFlare)
        DrawFlares(flare, eye + forward, towardsSun - forward);
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTransform(D3DTS_VIEW, &frameView_);
    // What follows colours by its vertices again.
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

void CSun::DrawFlares(float alpha, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction)
{
    // The sprites' additive states serve the flares as they stand.
    const DWORD alphaByte = static_cast<DWORD>(alpha);
    IDirect3DTexture9* bound = nullptr;
    for (const FlareElement& element : flareElements) {
        IDirect3DTexture9* picture = flareTextures[element.texture];
        if (!picture)
            continue;
        const DWORD colour = alphaByte << 24 | channel(element.red) << 16 | channel(element.green) << 8 |
                             channel(element.blue);
        const D3DXVECTOR3 place = origin + element.position * direction;
        const float h = flareElementScale * element.size;
        if (!CutToReach(FIRST_FLARE_PICTURE + element.texture, place, h, colour))
            continue;
        if (picture != bound) {
            device->SetTexture(0, picture);
            bound = picture;
        }
        device->SetRenderState(D3DRS_TEXTUREFACTOR, colour);
        DrawFlareQuad(h, place.x, place.y, place.z);
    }
}

void CSun::DrawFlareQuad(float h, float x, float y, float z)
{
    matrixStack->Push();
    matrixStack->Translate(x, y, z);
    DrawQuadAt(h);
    matrixStack->Pop();
}

void CSun::Release()
{
    releaseAndClear(quadBuffer);
    releaseAndClear(glowTexture);
    releaseAndClear(coreTexture);
    releaseAndClear(softRaysTexture);
    releaseAndClear(longRaysTexture);
    for (IDirect3DTexture9*& texture : burstTextures)
        releaseAndClear(texture);
    for (IDirect3DTexture9*& texture : flareTextures)
        releaseAndClear(texture);
}
