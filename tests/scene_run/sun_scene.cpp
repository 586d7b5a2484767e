#include "tests/scene_run/sun_scene.h"

#include "host/device/device.h"
#include "scene/planet.h"
#include "scene/scene_objects.h"
#include "scene/sun.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace sunScene;

namespace {

const D3DXVECTOR3 sunPlace(0, 0, 50);

D3DXVECTOR3 eyeForSight(float d)
{
    return D3DXVECTOR3(0, 53 * d / std::sqrt(2500 - d * d), -3);
}

struct StandInVertex {
    float x, y, z;
    DWORD colour;
};

// The planet's outline seen from the eye is the circle where the lines from
// the eye touch the sphere: `radius` about `centre`, square to the eye's
// direction, spanned by `a` and `b`.
struct Outline {
    D3DXVECTOR3 centre, a, b;
    float radius;
};

Outline outlineFrom(const D3DXVECTOR3& eye)
{
    const float l = D3DXVec3Length(&eye);
    Outline outline;
    const D3DXVECTOR3 n = eye / l, xAxis(1, 0, 0);
    D3DXVec3Cross(&outline.a, &n, &xAxis);
    D3DXVec3Normalize(&outline.a, &outline.a);
    D3DXVec3Cross(&outline.b, &n, &outline.a);
    outline.centre = n / l;
    outline.radius = std::sqrt(1 - 1 / (l * l));
    return outline;
}

} // namespace

namespace sunScene {

int brightness(DWORD pixel)
{
    return static_cast<int>((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF));
}

} // namespace sunScene

void SunScene::SetUp()
{
    ASSERT_TRUE(saver.assembleScene());
    ASSERT_NE(saver.sun, nullptr);
    recording->keepFrames = true;
    start = recording->calls.size();
}

void SunScene::look(float d, Look where)
{
    eye = eyeForSight(d);
    D3DXVECTOR3 towardsSun = sunPlace - eye, towardsPlanet = -eye;
    D3DXVec3Normalize(&towardsSun, &towardsSun);
    D3DXVec3Normalize(&towardsPlanet, &towardsPlanet);
    D3DXVECTOR3 forward = where == Look::AwayFromSun ? -towardsSun : towardsSun + towardsPlanet;
    D3DXVec3Normalize(&forward, &forward);
    target = eye + forward;
    const D3DXVECTOR3 vertical(0, 1, 0);
    D3DXVECTOR3 side;
    D3DXVec3Cross(&side, &forward, &vertical);
    D3DXVec3Cross(&saver.viewUp, &side, &forward);
    saver.viewBack = -forward;
    saver.viewEye = eye;
    saver.viewTarget = target;
    saver.setSceneProjection(width, height);
    D3DXMatrixLookAtLH(&view, &eye, &target, &vertical);
    device->SetTransform(D3DTS_VIEW, &view);
    D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, static_cast<float>(width) / height, 0.01f, 300.0f);
}

const PresentedFrame& SunScene::frame(Behind behind, bool withSun)
{
    start = recording->calls.size();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    device->BeginScene();
    if (behind == Behind::StandIn)
        drawStandIn();
    else if (behind == Behind::Planet)
        drawLitPlanet();
    if (behind != Behind::Nothing)
        findOutline();
    if (withSun)
        saver.sun->Draw(quarterTurn, target - eye, scale);
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    return recording->frames.back();
}

void SunScene::findOutline()
{
    const Outline outline = outlineFrom(eye);
    planetCentre = onScreen(outline.centre);
    const D3DXVECTOR3 rim = onScreen(outline.centre + outline.radius * outline.b);
    planetRadius = std::hypot(rim.x - planetCentre.x, rim.y - planetCentre.y);
}

void SunScene::drawStandIn()
{
    const Outline outline = outlineFrom(eye);
    std::vector<StandInVertex> fan{{outline.centre.x, outline.centre.y, outline.centre.z, standInColour}};
    for (int i = 0; i <= 64; ++i) {
        const float t = 2 * D3DX_PI * i / 64;
        const D3DXVECTOR3 p = outline.centre + outline.radius * (std::cos(t) * outline.a + std::sin(t) * outline.b);
        fan.push_back({p.x, p.y, p.z, standInColour});
    }
    D3DXMATRIX identity;
    device->SetTransform(D3DTS_WORLD, D3DXMatrixIdentity(&identity));
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetTexture(0, nullptr);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 64, fan.data(), sizeof(StandInVertex));
}

// The planet lit by the same sun, as frame composition draws it; the
// camera's own projection places it, as in the running scene.
void SunScene::drawLitPlanet()
{
    sunAngle = quarterTurn;
    drawPlanet(eye, target);
    device->SetTexture(1, nullptr);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

D3DXVECTOR3 SunScene::onScreen(const D3DXVECTOR3& p) const
{
    D3DXMATRIX both;
    D3DXMatrixMultiply(&both, &view, &projection);
    const float x = p.x * both._11 + p.y * both._21 + p.z * both._31 + both._41;
    const float y = p.x * both._12 + p.y * both._22 + p.z * both._32 + both._42;
    const float w = p.x * both._14 + p.y * both._24 + p.z * both._34 + both._44;
    return D3DXVECTOR3((x / w + 1) * width / 2, (1 - y / w) * height / 2, w);
}

std::vector<const RecordedCall*> SunScene::draws(bool flare) const
{
    std::vector<const RecordedCall*> found;
    const auto& pictures = saver.sun->flareTextures;
    for (const RecordedCall* draw : callsOf(CallKind::DrawPrimitive, start)) {
        const std::size_t at = draw - recording->calls.data();
        if (recording->objectAt(CallKind::SetStreamSource, 0, at) != saver.sun->quadBuffer)
            continue; // the fade
        const bool isFlare =
            std::find(std::begin(pictures), std::end(pictures), draw->snapshot->texture0) != std::end(pictures);
        if (isFlare == flare)
            found.push_back(draw);
    }
    return found;
}

DWORD SunScene::alphaOf(const RecordedCall* draw) const
{
    return recording->renderStateAt(D3DRS_TEXTUREFACTOR, draw - recording->calls.data()).value_or(0) >> 24;
}

// The sun hands each quad over in eye space, as the rows of the view
// transform (the world is the identity): its corners' offsets on the first
// two rows, its centre on the last. The frame's own view, set again once the
// sun is drawn, takes them back to the world.
// A frame whose sun is out of sight draws none of its quads: then the view
// is the first one the frame sets.
D3DXMATRIX SunScene::frameView() const
{
    std::size_t from = start;
    for (bool flare : {false, true})
        for (const RecordedCall* draw : draws(flare))
            from = std::max(from, static_cast<std::size_t>(draw - recording->calls.data()) + 1);
    for (std::size_t i = from; i < recording->calls.size(); ++i) {
        const RecordedCall& call = recording->calls[i];
        if (call.kind == CallKind::SetTransform && call.type == D3DTS_VIEW)
            return D3DXMATRIX(call.matrix);
    }
    ADD_FAILURE() << "the frame's view is not set again after the sun";
    return D3DXMATRIX(view);
}

namespace {

// `p` in eye space back in the world, through a view of a rotation and a
// translation: (p - translation) times the rotation turned over; a direction
// has no translation.
D3DXVECTOR3 worldFromEye(const D3DXVECTOR3& p, const D3DXMATRIX& view, bool point)
{
    const D3DXVECTOR3 q = point ? p - D3DXVECTOR3(view._41, view._42, view._43) : p;
    return D3DXVECTOR3(q.x * view._11 + q.y * view._12 + q.z * view._13,
                       q.x * view._21 + q.y * view._22 + q.z * view._23,
                       q.x * view._31 + q.y * view._32 + q.z * view._33);
}

} // namespace

D3DXVECTOR3 SunScene::centreOf(const RecordedCall* draw) const
{
    const D3DMATRIX& eye = draw->snapshot->view;
    return worldFromEye(D3DXVECTOR3(eye._41, eye._42, eye._43), frameView(), true);
}

std::vector<D3DXVECTOR3> SunScene::cornersOf(const RecordedCall* draw) const
{
    const D3DMATRIX& eye = draw->snapshot->view;
    const D3DXMATRIX back = frameView();
    std::vector<D3DXVECTOR3> corners;
    for (const QuadVertex& v : draw->snapshot->verticesAs<QuadVertex>()) {
        const D3DXVECTOR3 offset(v.x * eye._11 + v.y * eye._21 + v.z * eye._31,
                                 v.x * eye._12 + v.y * eye._22 + v.z * eye._32,
                                 v.x * eye._13 + v.y * eye._23 + v.z * eye._33);
        corners.push_back(worldFromEye(offset, back, false));
    }
    return corners;
}

float SunScene::halfDiagonal(const RecordedCall* draw) const
{
    const auto corners = cornersOf(draw);
    return corners.empty() ? 0.0f : D3DXVec3Length(&corners[0]);
}
