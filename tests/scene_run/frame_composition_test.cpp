// Frame composition: the order of the passes and their states, the fade from
// black, the sun's first placement, a lost device; and the frame timing.
#include "host/device/device.h"
#include "scene/camera_placement.h"
#include "scene/planet.h"
#include "scene/scene_objects.h"
#include "scene/sun.h"
#include "tests/scene_run/scene_fixture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

class FrameComposition : public SceneTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(saver.assembleScene());
        start = recording->calls.size();
    }

    // Where the frames begin: the states set before still count.
    std::size_t start = 0;

    // The fade quad's alpha in the frame starting at call `from`, or -1 when
    // the frame drew no fade.
    int fadeAlpha(std::size_t from) const
    {
        for (const RecordedCall* draw : callsOf(CallKind::DrawPrimitive, from)) {
            const auto vertices = draw->snapshot->verticesAs<QuadVertex>();
            if (!vertices.empty() && draw->snapshot->texture0 == nullptr)
                return static_cast<int>(vertices[0].colour >> 24);
        }
        return -1;
    }
};

float verticalField(const D3DMATRIX& projection)
{
    return 2 * std::atan(1 / projection._22);
}

TEST_F(FrameComposition, DrawsThePassesInOrderWithTheirStates)
{
    // A flight whose first frame has the sun in sight: the sun draws no quad
    // it cannot see, and the saver seeds its flight from the clock.
    std::srand(1);
    saver.composeFrame(1.0);
    const auto& calls = recording->calls;
    ASSERT_GT(calls.size(), start);
    EXPECT_EQ(calls[start].kind, CallKind::TestCooperativeLevel);
    EXPECT_EQ(calls.back().kind, CallKind::Present);
    EXPECT_EQ(calls[calls.size() - 2].kind, CallKind::EndScene);
    const std::size_t begin = recording->next(CallKind::BeginScene, start);
    ASSERT_LT(recording->next(CallKind::Clear, start), begin);

    // The transforms in order: the scene's 45-degree projection and the
    // planet's view, the sky's 72-degree projection and its view, then the
    // scene's projection again with the sun's view, then the overlay's view.
    // The sun's sprites are all drawn from its one quad, each handed over in
    // eye space as a view of its own just before its draw; the frame's view is
    // set again after the last.
    std::vector<const RecordedCall*> sprites, others;
    for (const RecordedCall* draw : callsOf(CallKind::DrawPrimitive, begin)) {
        const bool sun = recording->objectAt(CallKind::SetStreamSource, 0, draw - calls.data()) ==
                         saver.sun->quadBuffer;
        (sun ? sprites : others).push_back(draw);
    }
    ASSERT_FALSE(sprites.empty());
    const std::size_t firstSprite = sprites.front() - calls.data(), lastSprite = sprites.back() - calls.data();
    std::size_t firstQuadView = 0, viewAgain = calls.size();
    std::vector<const RecordedCall*> projections, views;
    for (const RecordedCall* transform : callsOf(CallKind::SetTransform, begin)) {
        const std::size_t at = transform - calls.data();
        if (transform->type != D3DTS_VIEW)
            continue;
        if (at < firstSprite)
            firstQuadView = at;
        else if (at > lastSprite && viewAgain == calls.size())
            viewAgain = at;
    }
    for (const RecordedCall* transform : callsOf(CallKind::SetTransform, begin)) {
        const std::size_t at = transform - calls.data();
        if (transform->type == D3DTS_PROJECTION)
            projections.push_back(transform);
        else if (transform->type == D3DTS_VIEW && (at < firstQuadView || at > viewAgain))
            views.push_back(transform);
    }
    ASSERT_EQ(projections.size(), 3u);
    EXPECT_NEAR(verticalField(projections[0]->matrix), 0.7853982f, 1e-5);
    EXPECT_NEAR(verticalField(projections[1]->matrix), 1.2566371f, 1e-5);
    EXPECT_NEAR(verticalField(projections[2]->matrix), 0.7853982f, 1e-5);
    ASSERT_EQ(views.size(), 4u);
    const std::size_t planetView = views[0] - calls.data();
    EXPECT_EQ(recording->renderStateAt(D3DRS_ZENABLE, planetView), static_cast<DWORD>(TRUE));
    EXPECT_EQ(recording->renderStateAt(D3DRS_ZWRITEENABLE, planetView), static_cast<DWORD>(TRUE));
    EXPECT_EQ(recording->renderStateAt(D3DRS_CULLMODE, planetView), static_cast<DWORD>(D3DCULL_CCW));
    EXPECT_EQ(recording->textureStageStateAt(1, D3DTSS_COLORARG2, planetView), D3DTA_CURRENT);
    EXPECT_EQ(recording->samplerStateAt(1, D3DSAMP_ADDRESSU, planetView), D3DTADDRESS_WRAP);

    // The planet's surface, then the sky where the surface left it showing
    // (depth tested, not written, no blending, no program), then the
    // atmosphere over both.
    const auto meshDraws = meshPasses(begin);
    ASSERT_EQ(meshDraws.size(), 3u);
    const std::size_t surface = meshDraws[0] - calls.data(), skyDraw = meshDraws[1] - calls.data();
    const std::size_t atmosphere = meshDraws[2] - calls.data();
    const std::size_t skyView = views[1] - calls.data();
    EXPECT_LT(surface, static_cast<std::size_t>(projections[1] - calls.data()));
    EXPECT_LT(skyView, skyDraw);
    EXPECT_EQ(recording->renderStateAt(D3DRS_ZENABLE, skyDraw), static_cast<DWORD>(TRUE));
    EXPECT_EQ(recording->renderStateAt(D3DRS_ZFUNC, skyDraw), static_cast<DWORD>(D3DCMP_LESSEQUAL));
    EXPECT_EQ(recording->renderStateAt(D3DRS_ZWRITEENABLE, skyDraw), static_cast<DWORD>(FALSE));
    EXPECT_EQ(recording->renderStateAt(D3DRS_ALPHABLENDENABLE, skyDraw), static_cast<DWORD>(FALSE));
    EXPECT_EQ(recording->renderStateAt(D3DRS_CULLMODE, skyDraw), static_cast<DWORD>(D3DCULL_CW));
    EXPECT_EQ(recording->objectAt(CallKind::SetTexture, 1, skyDraw), nullptr);
    EXPECT_EQ(recording->objectAt(CallKind::SetVertexShader, 0, skyDraw), nullptr);
    EXPECT_EQ(recording->objectAt(CallKind::SetVertexShader, 0, surface), saver.planet->surfaceVertexShader);
    EXPECT_EQ(recording->objectAt(CallKind::SetVertexShader, 0, atmosphere),
              saver.planet->atmosphereVertexShader);
    EXPECT_EQ(recording->renderStateAt(D3DRS_CULLMODE, atmosphere), static_cast<DWORD>(D3DCULL_CCW));
    EXPECT_EQ(recording->renderStateAt(D3DRS_ALPHABLENDENABLE, atmosphere), static_cast<DWORD>(TRUE));
    EXPECT_EQ(recording->renderStateAt(D3DRS_ZWRITEENABLE, atmosphere), static_cast<DWORD>(FALSE));
    // The sky is seen from 99 units out towards the planet's centre, along the
    // direction the camera sits in.
    D3DXVECTOR3 towardsCentre = -camera->eye;
    D3DXVec3Normalize(&towardsCentre, &towardsCentre);
    EXPECT_NEAR(views[1]->matrix._13, towardsCentre.x, 1e-4);
    EXPECT_NEAR(views[1]->matrix._23, towardsCentre.y, 1e-4);
    EXPECT_NEAR(views[1]->matrix._33, towardsCentre.z, 1e-4);
    EXPECT_NEAR(views[1]->matrix._43, 99.0f, 1e-3);
    const std::size_t sunView = views[2] - calls.data();
    EXPECT_LT(atmosphere, sunView);
    ASSERT_LT(viewAgain, calls.size());
    EXPECT_EQ(std::memcmp(&calls[viewAgain].matrix, &views[2]->matrix, sizeof(D3DMATRIX)), 0)
        << "the frame's view set again after the sun";
    EXPECT_EQ(recording->renderStateAt(D3DRS_CULLMODE, sunView), static_cast<DWORD>(D3DCULL_NONE));
    EXPECT_EQ(recording->renderStateAt(D3DRS_ALPHABLENDENABLE, sunView), static_cast<DWORD>(FALSE));

    // The sun's sprites after its view, all from the sun's one quad; then the
    // fade: one black quad in front of everything, alpha-blended, untextured,
    // drawn last.
    EXPECT_GT(static_cast<std::size_t>(sprites[0] - calls.data()), sunView);
    EXPECT_EQ(sprites[0]->type, static_cast<DWORD>(D3DPT_TRIANGLESTRIP));
    EXPECT_TRUE(callsOf(CallKind::DrawPrimitiveUP, begin).empty()) << "vertices sent with a draw";
    ASSERT_EQ(others.size(), 1u);
    EXPECT_GT(others[0], sprites.back());
    const RecordedCall* fadeDraw = others.back();
    const std::size_t fade = fadeDraw - calls.data();
    EXPECT_EQ(recording->renderStateAt(D3DRS_ALPHABLENDENABLE, fade), static_cast<DWORD>(TRUE));
    EXPECT_EQ(recording->renderStateAt(D3DRS_ZENABLE, fade), static_cast<DWORD>(FALSE));
    EXPECT_EQ(recording->samplerStateAt(0, D3DSAMP_MINFILTER, fade), D3DTEXF_LINEAR);
    EXPECT_EQ(fadeDraw->snapshot->texture0, nullptr);
    EXPECT_FLOAT_EQ(fadeDraw->snapshot->world._43, 1.0f);
    for (const QuadVertex& v : fadeDraw->snapshot->verticesAs<QuadVertex>()) {
        EXPECT_EQ(v.colour, 0xFF000000u);
        EXPECT_FLOAT_EQ(std::fabs(v.x), 1.3f);
        EXPECT_FLOAT_EQ(std::fabs(v.y), 1.0f);
    }
    EXPECT_EQ(recording->renderStateAt(D3DRS_CULLMODE, calls.size()), static_cast<DWORD>(D3DCULL_CW));
    EXPECT_EQ(recording->renderStateAt(D3DRS_ZENABLE, calls.size()), static_cast<DWORD>(TRUE));
}

TEST_F(FrameComposition, LeavesOutTheSkyOnlyWhereThePlanetCoversTheView)
{
    struct View {
        float distance;
        bool skyDrawn;
    };
    // From 1.5 the planet fills the view; from 2.6 on its limb shows.
    const View views[] = {{1.5f, false}, {2.6f, true}, {5.0f, true}};
    for (const View& view : views) {
        holdCamera(0.25, 0.0, view.distance);
        const std::size_t from = recording->calls.size();
        saver.composeFrame(0);
        // The surface, the sky's sphere and the atmosphere are the frame's mesh passes.
        const auto meshDraws = meshPasses(from);
        EXPECT_EQ(meshDraws.size(), view.skyDrawn ? 3u : 2u) << "from " << view.distance;
        // The sky's sampler states are left as when it is drawn.
        const std::size_t end = recording->calls.size();
        EXPECT_EQ(recording->samplerStateAt(0, D3DSAMP_MIPFILTER, end), D3DTEXF_LINEAR) << view.distance;
    }
}

TEST_F(FrameComposition, FadesInOverFourteenFramesWhateverTheirLength)
{
    const double lengths[] = {1.0, 0.2, 1.0, 0.01, 0.5};
    std::vector<int> alphas;
    for (int frame = 0; frame < 20; ++frame) {
        const std::size_t from = recording->calls.size();
        saver.composeFrame(lengths[frame % 5]);
        alphas.push_back(fadeAlpha(from));
    }
    EXPECT_EQ(alphas[0], 255);
    for (int frame = 1; frame < 14; ++frame) {
        const int step = alphas[frame - 1] - alphas[frame];
        EXPECT_TRUE(step == 19 || step == 20) << "frame " << frame + 1 << ": " << alphas[frame];
    }
    EXPECT_GT(alphas[13], 0);
    for (int frame = 14; frame < 20; ++frame)
        EXPECT_EQ(alphas[frame], -1) << "frame " << frame + 1;
    EXPECT_LE(saver.fadeLevel, 0.0f);
}

TEST_F(FrameComposition, AFadeBelowOneStepStillDrawsWithAlphaZero)
{
    saver.fadeLevel = 0.5f / 255;
    saver.composeFrame(1.0);
    EXPECT_EQ(fadeAlpha(start), 0);
    EXPECT_LT(saver.fadeLevel, 0.0f);
}

TEST_F(FrameComposition, AFailedLockSkipsTheFadeAndKeepsItsLevel)
{
    recording->faults.lockFailures = Faults::always;
    saver.composeFrame(1.0);
    EXPECT_EQ(fadeAlpha(start), -1);
    EXPECT_FLOAT_EQ(saver.fadeLevel, 1.0f);
    EXPECT_NE(recording->next(CallKind::Present, start), Recording::none);
}

// The sun starts within 120 degrees of the camera's bearing around the planet
// and then drifts by 0.0011 radians per tick.
TEST_F(FrameComposition, PlacesTheSunNearTheCameraThenLetsItDrift)
{
    for (int run = 0; run < 20; ++run) {
        firstFrame = true;
        saver.composeFrame(1.0);
        D3DXVECTOR3 q(camera->eye.x, 0, camera->eye.z);
        D3DXVec3Normalize(&q, &q);
        const double bearing = headingDegrees(q.x, q.z);
        const double sun = sunAngle * 180 / 3.14159;
        EXPECT_GE(sun, bearing - 120 - 1e-3);
        EXPECT_LE(sun, bearing + 120 + 1e-3);
    }
    EXPECT_FALSE(firstFrame);
    const float before = sunAngle;
    saver.composeFrame(0.5);
    EXPECT_NEAR(before - sunAngle, 0.00055f, 1e-6);
}

TEST_F(FrameComposition, KeepsTheCameraPlacementForTheSun)
{
    saver.composeFrame(1.0);
    const D3DXVECTOR3 forward = saver.viewTarget - saver.viewEye;
    EXPECT_NEAR(D3DXVec3Dot(&saver.viewUp, &forward), 0.0f, 1e-4);
    EXPECT_GT(saver.viewUp.y, 0.0f);
    EXPECT_NEAR(D3DXVec3Length(&saver.viewBack), 1.0f, 1e-5);
    D3DXVECTOR3 back;
    D3DXVec3Normalize(&back, &forward);
    EXPECT_NEAR(D3DXVec3Dot(&back, &saver.viewBack), -1.0f, 1e-5);
    EXPECT_EQ(saver.viewEye, camera->eye);
    const float distance = D3DXVec3Length(&saver.viewEye);
    EXPECT_GE(distance, 1.3f);
    EXPECT_LE(distance, 5.1f);
}

TEST_F(FrameComposition, ALostDeviceStopsTheRunWithNothingDrawn)
{
    recording->faults.lostResult = D3DERR_DEVICELOST;
    saver.composeFrame(1.0);
    EXPECT_EQ(recording->next(CallKind::TestCooperativeLevel, start), start);
    for (CallKind kind : {CallKind::Clear, CallKind::BeginScene, CallKind::DrawPrimitive, CallKind::Present})
        EXPECT_EQ(recording->next(kind, start), Recording::none);
    // The run ended as on input: the scene and the device are released and the
    // window is gone.
    EXPECT_FALSE(saver.sceneEnabled);
    EXPECT_EQ(device, nullptr);
    EXPECT_FALSE(IsWindow(saver.mainWindow));
    EXPECT_NE(recording->next(CallKind::Released, start), Recording::none);
    MSG quit;
    EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

} // namespace
