// The planet in real frames: the lit side faces the sun's angle, the night side
// stays dark but not black, and the atmosphere shows as a thin bright rim just
// outside the limb. Pixels are read back from presented frames.
#include "host/device/device.h"
#include "scene/planet.h"
#include "scene/scene_objects.h"
#include "tests/scene_run/scene_fixture.h"
#include "tests/support/preview_window.h"

#include <cmath>
#include <string>

namespace {

constexpr float pi = 3.14159265f;

int brightness(DWORD pixel)
{
    return static_cast<int>((pixel >> 16 & 255) + (pixel >> 8 & 255) + (pixel & 255));
}

class PlanetRender : public SceneTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(saver.assembleScene());
        ASSERT_NE(saver.planet, nullptr);
        recording->keepFrames = true;
    }

    // One frame of the planet alone, seen from `eye` towards the centre, with
    // the states frame composition sets around it.
    const PresentedFrame& drawFrom(const D3DXVECTOR3& eye, float angle, const char* keepAs)
    {
        sunAngle = angle;
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        device->BeginScene();
        drawPlanet(eye, D3DXVECTOR3(0, 0, 0));
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        const PresentedFrame& frame = recording->frames.back();
        keepPicture(frame.pixels, frame.width, frame.height, keepAs);
        return frame;
    }

    // Where a world point shows on the 640 x 480 frame.
    static POINT pixelOf(const D3DXVECTOR3& world)
    {
        const D3DXMATRIX& m = camera->viewProjection;
        float clip[4];
        for (int j = 0; j < 4; ++j)
            clip[j] = world.x * m.m[0][j] + world.y * m.m[1][j] + world.z * m.m[2][j] + m.m[3][j];
        return {static_cast<LONG>((clip[0] / clip[3] + 1) * 320), static_cast<LONG>((1 - clip[1] / clip[3]) * 240)};
    }

    static int brightnessAt(const PresentedFrame& frame, const D3DXVECTOR3& world)
    {
        const POINT p = pixelOf(world);
        return brightness(frame.at(p.x, p.y));
    }
};

struct LightCase {
    float angle;
    D3DXVECTOR3 eye;
    // Two surface points in view: one facing the sun, one facing away.
    D3DXVECTOR3 towardsSun, awayFromSun;
    const char* picture;
};

TEST_F(PlanetRender, TheLitSideFacesTheSunAndTheNightSideIsDimButNotBlack)
{
    const LightCase cases[] = {
        {0, {0, 0, -3}, {0.8f, 0, -0.6f}, {-0.8f, 0, -0.6f}, "planet-sun-angle-0.bmp"},
        {pi / 2, {-3, 0, 0}, {-0.6f, 0, 0.8f}, {-0.6f, 0, -0.8f}, "planet-sun-angle-half-pi.bmp"},
    };
    for (const LightCase& c : cases) {
        SCOPED_TRACE(c.picture);
        const PresentedFrame& frame = drawFrom(c.eye, c.angle, c.picture);
        const int lit = brightnessAt(frame, c.towardsSun);
        const int night = brightnessAt(frame, c.awayFromSun);
        EXPECT_GT(lit, 150) << "the day side";
        EXPECT_GT(night, 0) << "the night side";
        EXPECT_LT(night * 8, lit) << "the night side";
    }
}

TEST_F(PlanetRender, AThinBrightRimLiesJustOutsideTheLimb)
{
    const PresentedFrame& frame = drawFrom({0, 0, -3}, 0, "planet-rim.bmp");
    // The limb on the sunlit side, seen from 3 units out: where the line of
    // sight grazes the sphere.
    const POINT limb = pixelOf({std::sqrt(8.0f) / 3, 0, -1.0f / 3});
    const POINT farOut = pixelOf({1.1f, 0, 0});
    int rim = 0;
    std::string row;
    for (LONG x = limb.x - 3; x <= limb.x + 6; ++x) {
        row += std::to_string(brightness(frame.at(x, limb.y))) + " ";
        if (x > limb.x)
            rim = std::max(rim, brightness(frame.at(x, limb.y)));
    }
    EXPECT_GT(rim, 100) << "brightness along the row from just inside the limb: " << row;
    EXPECT_EQ(brightness(frame.at(farOut.x, farOut.y)), 0) << "beyond the atmosphere";
}

// The shell cut to the faces that can move a pixel draws the frame the whole
// shell draws, to a grey level; the night side close in and the disc far out
// leave most faces out, the day side close in keeps those it lights.
TEST_F(PlanetRender, TheShellCutToWhatAddsLightDrawsTheWholeShellsFrame)
{
    struct View {
        const char* name;
        D3DXVECTOR3 eye;
        float angle;
        // Of the 16,128 faces: close in the screen shows some 2,000 turned to
        // the eye, far out some 7,000, the rim's always among those kept.
        std::size_t keptAtMost;
    };
    const View views[] = {
        {"close-night", {0, 0.18f, -1.5f}, pi / 2 - 0.2f, 100},
        {"close-day", {0, 0.18f, -1.5f}, -pi / 2, 1000},
        {"close-sun-at-the-limb", {0, 0.18f, -1.5f}, pi / 2 - 0.7f, 500},
        {"half-way-sun-aside", {0, 0.3f, -2.6f}, 0.2f, 5000},
        {"far-night", {0, 0.6f, -5}, pi / 2 - 0.06f, 5000},
        {"far-day", {0, 0.6f, -5}, -pi / 2, 6500},
    };
    CPlanet& planet = *saver.planet;
    ASSERT_TRUE(planet.atmosphereReach.ready());
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        const std::string picture = std::string(view.name) + ".bmp";
        const std::vector<DWORD> cut = drawFrom(view.eye, view.angle, ("shell-cut-" + picture).c_str()).pixels;
        std::size_t kept = 0;
        for (const AtmosphereReach::Run& run : planet.atmosphereReach.keptFaces(
                 *camera, std::cos(view.angle), std::sin(view.angle), glowExponent(D3DXVec3Length(&view.eye))))
            kept += run.count;
        AtmosphereReach read = std::move(planet.atmosphereReach);
        planet.atmosphereReach = AtmosphereReach(); // nothing read: the shell drawn whole
        const PresentedFrame& whole = drawFrom(view.eye, view.angle, ("shell-whole-" + picture).c_str());
        planet.atmosphereReach = std::move(read);
        ASSERT_EQ(cut.size(), whole.pixels.size());
        int largest = 0;
        std::size_t moved = 0;
        for (std::size_t i = 0; i < cut.size(); ++i) {
            int difference = 0;
            for (int shift : {0, 8, 16})
                difference = std::max(difference, std::abs(static_cast<int>(cut[i] >> shift & 255) -
                                                           static_cast<int>(whole.pixels[i] >> shift & 255)));
            largest = std::max(largest, difference);
            moved += difference > 0;
        }
        EXPECT_LE(largest, 1) << moved << " pixels moved";
        EXPECT_GT(kept, 0u);
        EXPECT_LE(kept, view.keptAtMost);
    }
}

// In the running scene, wherever the flight has taken the camera, the planet
// shows as a large orange disc once the fade from black is over (with the sun
// turned to the camera's side, so that the disc is lit), drawn as its passes.
TEST_F(PlanetRender, TheRunningSceneShowsThePlanet)
{
    saver.composeFrame(1.0);
    sunAngle = std::atan2(camera->eye.z, camera->eye.x);
    for (int frame = 1; frame < 16; ++frame)
        saver.composeFrame(1.0);
    const PresentedFrame& last = recording->frames.back();
    keepPicture(last.pixels, last.width, last.height, "planet-running-scene.bmp");
    // Stars and the galaxy's glow are grey; the lit planet is orange.
    std::size_t orange = 0;
    for (DWORD p : last.pixels)
        orange += brightness(p) > 90 && static_cast<int>(p >> 16 & 255) > static_cast<int>(p & 255) + 25;
    EXPECT_GT(orange, last.pixels.size() * 3 / 100) << "orange pixels of " << last.pixels.size();
    const std::size_t lastFrame = recording->indicesOf(CallKind::BeginScene).back();
    // The sky's sphere, then the planet's surface and its atmosphere.
    EXPECT_EQ(meshPasses(lastFrame).size(), 3u);
}

// A pass whose program could not be made is skipped; without a mesh nothing
// of the planet is drawn or set.
TEST_F(PlanetRender, APassWithoutItsProgramIsSkipped)
{
    CPlanet& planet = *saver.planet;
    planet.atmospherePixelShader->Release();
    planet.atmospherePixelShader = nullptr;
    std::size_t from = recording->calls.size();
    drawFrom({0, 0, -3}, 0, "planet-without-atmosphere.bmp");
    const auto draws = callsOf(CallKind::DrawIndexedPrimitive, from);
    ASSERT_EQ(draws.size(), 1u) << "the surface alone";
    for (const RecordedCall* shader : callsOf(CallKind::SetPixelShader, from))
        EXPECT_TRUE(shader->object == nullptr || static_cast<std::size_t>(shader - recording->calls.data()) <
                                                     static_cast<std::size_t>(draws[0] - recording->calls.data()));

    planet.mesh->Release();
    planet.mesh = nullptr;
    from = recording->calls.size();
    const PresentedFrame& frame = drawFrom({0, 0, -3}, 0, "planet-without-mesh.bmp");
    EXPECT_EQ(recording->next(CallKind::DrawIndexedPrimitive, from), Recording::none);
    EXPECT_EQ(recording->next(CallKind::SetVertexShader, from), Recording::none);
    EXPECT_EQ(brightness(frame.at(320, 240)), 0);
}

} // namespace
