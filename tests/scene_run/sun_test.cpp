// The sun and its glare: what the line of sight to the sun decides, the
// sprites and the flare as the device receives them, and what a viewer sees
// in real frames with the camera and the sun held still. Where the planet
// should hide the sun, the frames are read with the planet itself in front
// of it and with a stand-in: a dark disc with the planet's outline as seen
// from the eye, which writes the depth the planet would.
#include "host/device/device.h"
#include "scene/scene_objects.h"
#include "scene/sun.h"
#include "scene/sun_sight.h"
#include "scene/sun_tables.h"
#include "tests/scene_run/scene_fixture.h"
#include "tests/scene_run/sun_scene.h"
#include "tests/support/preview_window.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace sunScene;

namespace {

TEST(SunSight, RampsFollowHowCloseTheLineOfSightPassesThePlanet)
{
    struct Case {
        float d, halo, flare, clear, hidden;
    };
    const Case cases[] = {
        {0.5f, 0, 0, 0, 1},          // far behind: nothing but the hidden halo
        {0.86f, 0.5f, 0.2957746f, 0, 1},
        {0.98f, 1, 1, 0, 1},         // just behind the limb
        {1.018f, 1, 1, 0.5f, 0.8f},  // coming out
        {1.2f, 1, 1, 1, 0.29999995f}, // clear
    };
    for (const Case& c : cases) {
        const SunRamps ramps = sunRamps(c.d);
        EXPECT_NEAR(ramps.halo, c.halo, 1e-5) << c.d;
        EXPECT_NEAR(ramps.flare, c.flare, 1e-5) << c.d;
        EXPECT_NEAR(ramps.clear, c.clear, 1e-4) << c.d;
        EXPECT_NEAR(ramps.hidden, c.hidden, 1e-4) << c.d;
    }
    // The halo starts a hair above nothing and ends a hair above full size.
    EXPECT_GT(sunRamps(0.77f).halo, 0.0f);
    EXPECT_LT(sunRamps(0.77f).halo, 1e-5f);
    EXPECT_GT(sunRamps(0.95f).halo, 1.0f);
    // With the sun clear the halo keeps 0.29999995 of its alpha, truncated.
    const float hidden = sunRamps(1.2f).hidden;
    EXPECT_EQ(hidden, 1.3f - 1.0f);
    EXPECT_EQ(rampedAlpha(72, hidden), 21u);
    EXPECT_EQ(rampedAlpha(64, hidden), 19u);
    EXPECT_EQ(rampedAlpha(150, hidden), 44u);
}

TEST(SunSight, DistanceIsFromThePlanetsCentreToTheLineTowardsTheSun)
{
    struct Case {
        D3DXVECTOR3 eye, sun;
    };
    const Case cases[] = {
        {{0, 1, -3}, {0, 0, 50}},
        {{2, -1, 3}, {50, 0, 0}},
        {{0, 0, 4}, {35.36f, 0, -35.36f}},
        {{1.4f, 0.2f, 0}, {-50, 0, 0}}, // the sun behind the camera, away from the planet
    };
    for (const Case& c : cases) {
        const double sx = c.sun.x - c.eye.x, sy = c.sun.y - c.eye.y, sz = c.sun.z - c.eye.z;
        const double cx = c.eye.y * sz - c.eye.z * sy, cy = c.eye.z * sx - c.eye.x * sz,
                     cz = c.eye.x * sy - c.eye.y * sx;
        const double expected = std::sqrt((cx * cx + cy * cy + cz * cz) / (sx * sx + sy * sy + sz * sz));
        EXPECT_NEAR(sightLineDistance(c.eye, c.sun), expected, 2e-3);
    }
    // Straight through the centre the distance stays just above zero.
    EXPECT_NEAR(sightLineDistance({0, 0, -3}, {0, 0, 50}), std::sqrt(1e-7f), 1e-6);
}

TEST(SunSight, FlareOnlyWhenLookingTowardsTheSunAtMost37)
{
    struct Case {
        float cosine, ramp, strength;
    };
    const Case cases[] = {
        {1, 1, 37}, {-0.5f, 1, 0}, {0, 1, 0}, {0.9f, 1, 16.0144f}, {0.9f, 0.5f, 8.0072f}, {1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(flareStrength(c.cosine, c.ramp), c.strength, 1e-3) << c.cosine << " " << c.ramp;
}

TEST(SunTables, FlareColoursAreTheRecipesScaledWithGreenerElementsNearTheCentre)
{
    buildFlareElements();
    const FlareElement& first = flareElements[0];
    EXPECT_EQ(first.texture, 1);
    EXPECT_FLOAT_EQ(first.position, 0.889f);
    EXPECT_FLOAT_EQ(first.size, 0.03f);
    EXPECT_FLOAT_EQ(first.red, 212 * 0.7f / 255);
    EXPECT_FLOAT_EQ(first.green, 212 * 0.7f / 255);
    EXPECT_FLOAT_EQ(first.blue, 50 * 0.7f / 255);
    // Near the centre the green grows by up to 1.65; from one unit out, not at all.
    EXPECT_FLOAT_EQ(flareElements[25].green, (1.65f - 0.65f * 0.191f) * 39.1f * 0.8f / 255);
    EXPECT_FLOAT_EQ(flareElements[48].green, (1.65f - 0.65f * 0.8388f) * 39.1f * 1.2f / 255);
    EXPECT_FLOAT_EQ(flareElements[50].green, 39.1f / 255);
    EXPECT_FLOAT_EQ(flareElements[51].red, 18.0f / 255);
    for (const FlareElement& element : flareElements) {
        EXPECT_GE(element.texture, 1);
        EXPECT_LE(element.texture, 5);
        for (float channel : {element.red, element.green, element.blue}) {
            EXPECT_GE(channel, 0.0f);
            EXPECT_LE(channel, 1.0f);
        }
    }
}

// What Draw sends for each way the line of sight meets the planet: the
// sprites' alphas in drawing order, how many of the first are shrunk to points
// (and so left out), and the flare's alpha (0: no flare).
TEST_F(SunScene, SpritesAndFlareFollowTheLineOfSight)
{
    const std::vector<DWORD> clear = {72, 72, 64, 64, 150, 150, 240, 240, 21, 21, 19, 19, 44, 44,
                                      32, 32, 32, 32, 32, 32, 255, 255};
    const std::vector<DWORD> halo = {72, 72, 64, 64, 150, 150, 32, 32, 32, 32, 32, 32, 255, 255};
    struct Case {
        const char* name;
        float d;
        Look where;
        const std::vector<DWORD>& alphas;
        std::size_t points;
        DWORD flare;
    };
    const Case cases[] = {
        {"clear", 1.2f, Look::BetweenSunAndPlanet, clear, 0, 37},
        {"just behind the limb", 0.98f, Look::BetweenSunAndPlanet, halo, 0, 37},
        {"far behind", 0.5f, Look::BetweenSunAndPlanet, halo, 8, 0},
        {"behind the camera", 1.2f, Look::AwayFromSun, clear, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        look(c.d, c.where);
        frame(Behind::Nothing);
        // Sprites shrunk to points add nothing and are not drawn.
        const auto sprites = draws(false);
        ASSERT_EQ(sprites.size(), c.alphas.size() - c.points);
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            EXPECT_EQ(alphaOf(sprites[i]), c.alphas[c.points + i]) << "sprite " << i;
            EXPECT_GT(halfDiagonal(sprites[i]), 0.0f) << "sprite " << i;
            const D3DXVECTOR3 centre = centreOf(sprites[i]);
            EXPECT_NEAR(centre.x, saver.sun->sunPosition.x, 1e-3);
            EXPECT_NEAR(centre.z, 50.0f, 1e-3);
        }
        const auto flare = draws(true);
        EXPECT_EQ(flare.size(), c.flare ? flareElementCount : 0u);
        for (const RecordedCall* element : flare)
            EXPECT_EQ(alphaOf(element), c.flare);
    }
}

// Each sprite and flare element is cut to the part of the screen it can add
// light to, and the cut goes with the sun: what is drawn after it is whole.
TEST_F(SunScene, SpritesAreCutAndTheCutEndsWithTheSun)
{
    look(1.2f, Look::BetweenSunAndPlanet);
    frame(Behind::Nothing);
    auto sunDraws = draws(false);
    const auto flare = draws(true);
    ASSERT_FALSE(flare.empty());
    sunDraws.insert(sunDraws.end(), flare.begin(), flare.end());
    for (const RecordedCall* draw : sunDraws)
        EXPECT_EQ(recording->renderStateAt(D3DRS_SCISSORTESTENABLE, draw - recording->calls.data()),
                  static_cast<DWORD>(TRUE));
    EXPECT_EQ(recording->renderStateAt(D3DRS_SCISSORTESTENABLE, recording->calls.size()), static_cast<DWORD>(FALSE));
}

TEST_F(SunScene, SpritesFaceTheCameraAndSpinAboutTheLineOfSight)
{
    look(1.2f, Look::BetweenSunAndPlanet);
    frame(Behind::Nothing);
    const auto sprites = draws(false);
    ASSERT_EQ(sprites.size(), 22u);
    const D3DXVECTOR3 forward = -saver.viewBack;
    // The first sprite, the long rays at full size: its corners square to
    // the view, 20 times the scale out from its centre, opposite corners
    // opposite.
    const auto corners = cornersOf(sprites[0]);
    ASSERT_EQ(corners.size(), 4u);
    for (const D3DXVECTOR3& corner : corners)
        EXPECT_NEAR(D3DXVec3Dot(&forward, &corner), 0.0f, 1e-4);
    EXPECT_NEAR(halfDiagonal(sprites[0]), 20 * scale * D3DXVec3Length(&saver.viewUp), 1e-4);
    const D3DXVECTOR3 upAndDown = corners[0] + corners[3], sideAndSide = corners[1] + corners[2];
    EXPECT_NEAR(D3DXVec3Length(&upAndDown), 0.0f, 1e-5);
    EXPECT_NEAR(D3DXVec3Length(&sideAndSide), 0.0f, 1e-5);

    // How far a draw turns the up corner from the camera's up: cos of the turn.
    const auto turn = [&](const RecordedCall* draw) {
        const D3DXVECTOR3 up = saver.sun->billboardUp, corner = cornersOf(draw)[0];
        return D3DXVec3Dot(&up, &corner) / (D3DXVec3Length(&up) * D3DXVec3Length(&corner));
    };
    const float s = 8 * quarterTurn;
    EXPECT_NEAR(turn(sprites[0]), std::cos(-1.2f * s), 1e-3);
    EXPECT_NEAR(turn(sprites[3]), std::cos(0.3f * s), 1e-3);
    // The core over the planet is drawn twice, half a turn apart.
    EXPECT_NEAR(turn(sprites[6]), std::cos(s), 1e-3);
    EXPECT_NEAR(turn(sprites[7]), std::cos(s + 3.1415f), 1e-3);
}

TEST_F(SunScene, DepthAndBlendingOfEachLayer)
{
    look(1.2f, Look::BetweenSunAndPlanet);
    frame(Behind::Nothing);
    const auto sprites = draws(false);
    ASSERT_EQ(sprites.size(), 22u);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        SCOPED_TRACE(i);
        const std::size_t at = sprites[i] - recording->calls.data();
        // The clear disc over the sky, the core's glare over the planet only,
        // then the halo the planet hides.
        const bool overAll = i < 6, overPlanet = i == 6 || i == 7;
        EXPECT_EQ(recording->renderStateAt(D3DRS_ZENABLE, at), static_cast<DWORD>(overAll ? FALSE : TRUE));
        if (!overAll) {
            EXPECT_EQ(recording->renderStateAt(D3DRS_ZFUNC, at),
                      static_cast<DWORD>(overPlanet ? D3DCMP_GREATER : D3DCMP_LESSEQUAL));
        }
        EXPECT_EQ(recording->renderStateAt(D3DRS_ZWRITEENABLE, at), static_cast<DWORD>(FALSE));
        EXPECT_EQ(recording->renderStateAt(D3DRS_DESTBLEND, at), static_cast<DWORD>(D3DBLEND_ONE));
        EXPECT_EQ(recording->textureStageStateAt(0, D3DTSS_ALPHAARG2, at), D3DTA_TFACTOR);
    }
    for (const RecordedCall* element : draws(true)) {
        const std::size_t at = element - recording->calls.data();
        EXPECT_EQ(recording->renderStateAt(D3DRS_ZENABLE, at), static_cast<DWORD>(FALSE));
        EXPECT_EQ(recording->renderStateAt(D3DRS_DESTBLEND, at), static_cast<DWORD>(D3DBLEND_ONE));
    }
    const std::size_t end = recording->calls.size();
    EXPECT_EQ(recording->renderStateAt(D3DRS_ZFUNC, end), static_cast<DWORD>(D3DCMP_LESSEQUAL));
    EXPECT_EQ(recording->renderStateAt(D3DRS_DESTBLEND, end), static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
    EXPECT_EQ(recording->renderStateAt(D3DRS_SRCBLEND, end), static_cast<DWORD>(D3DBLEND_SRCALPHA));
}

// The flare lies on the line from the sun through the screen centre: elements
// with positive positions between the centre and the sun (and beyond it), the
// others on the far side.
TEST_F(SunScene, FlareIsStrungAlongTheLineThroughTheScreenCentre)
{
    look(1.2f, Look::BetweenSunAndPlanet);
    frame(Behind::Nothing);
    const auto flare = draws(true);
    ASSERT_EQ(flare.size(), flareElementCount);
    const D3DXVECTOR3 sun = onScreen(saver.sun->sunPosition);
    const float cx = width / 2.0f, cy = height / 2.0f;
    const float lx = sun.x - cx, ly = sun.y - cy, length = std::hypot(lx, ly);
    ASSERT_GT(length, 20.0f) << "the sun is off the centre";
    for (std::size_t i = 0; i < flare.size(); ++i) {
        const D3DXVECTOR3 p = onScreen(centreOf(flare[i]));
        const float along = ((p.x - cx) * lx + (p.y - cy) * ly) / length;
        const float across = ((p.x - cx) * ly - (p.y - cy) * lx) / length;
        EXPECT_NEAR(across, 0.0f, 0.5f) << "element " << i;
        EXPECT_EQ(along > 0, flareElements[i].position > 0) << "element " << i;
        EXPECT_NEAR(halfDiagonal(flare[i]), 0.4f * flareElements[i].size * D3DXVec3Length(&saver.viewUp), 1e-5);
    }
}

// What a viewer sees, read back from real frames.
// In front of the sun, the planet's stand-in or the planet itself.
struct InFront {
    Behind behind;
    const char* name;
};
const InFront inFront[] = {{Behind::StandIn, "stand-in"}, {Behind::Planet, "planet"}};

std::string pictureName(const char* what, const InFront& front)
{
    return std::string("sun_") + what + (front.behind == Behind::Planet ? "_planet" : "") + ".bmp";
}

bool samePixel(DWORD a, DWORD b)
{
    return (a & 0xFFFFFF) == (b & 0xFFFFFF);
}

TEST_F(SunScene, ClearSunShinesOverTheSkyBesideThePlanet)
{
    for (const InFront& front : inFront) {
        SCOPED_TRACE(front.name);
        look(1.2f, Look::BetweenSunAndPlanet);
        const PresentedFrame& shot = frame(front.behind);
        keepPicture(shot.pixels, width, height, pictureName("clear", front).c_str());
        const D3DXVECTOR3 sun = onScreen(saver.sun->sunPosition);
        ASSERT_GT(sun.z, 0.0f);
        ASSERT_GT(std::hypot(sun.x - planetCentre.x, sun.y - planetCentre.y), planetRadius + 10) << "beside it";
        const DWORD centre = shot.at(static_cast<UINT>(sun.x), static_cast<UINT>(sun.y));
        EXPECT_GT(brightness(centre), 3 * 200) << std::hex << centre;
        // The light falls off away from the sun; the sky far from it stays dark.
        const int nearby = brightness(shot.at(static_cast<UINT>(sun.x) + 40, static_cast<UINT>(sun.y)));
        EXPECT_LT(nearby, brightness(centre));
        EXPECT_GT(nearby, 30);
        EXPECT_LT(brightness(shot.at(5, 5)), 30);
        EXPECT_LT(brightness(shot.at(width - 5, 5)), 30);
    }
}

TEST_F(SunScene, BehindTheLimbOnlyTheHaloShowsAroundThePlanetsEdge)
{
    for (const InFront& front : inFront) {
        SCOPED_TRACE(front.name);
        look(0.98f, Look::BetweenSunAndPlanet);
        const PresentedFrame alone = frame(front.behind, false);
        const PresentedFrame& shot = frame(front.behind);
        keepPicture(shot.pixels, width, height, pictureName("behind_limb", front).c_str());
        const D3DXVECTOR3 sun = onScreen(saver.sun->sunPosition);
        ASSERT_LT(std::hypot(sun.x - planetCentre.x, sun.y - planetCentre.y), planetRadius) << "the sun is behind";
        // Probes just inside and just outside the limb, a little around it
        // from the sun (off the flare's line), with the sun and without.
        const float towardsSun = std::atan2(sun.y - planetCentre.y, sun.x - planetCentre.x);
        for (float turn : {-0.25f, 0.25f}) {
            const float a = towardsSun + turn;
            const auto probe = [&](const PresentedFrame& f, float r) {
                return f.at(static_cast<UINT>(planetCentre.x + r * std::cos(a)),
                            static_cast<UINT>(planetCentre.y + r * std::sin(a)));
            };
            EXPECT_PRED2(samePixel, probe(shot, planetRadius - 12), probe(alone, planetRadius - 12))
                << "hidden by the planet";
            // The glow falls off about as 1 / r, so a little around the limb
            // from the sun its light is faint, but there.
            EXPECT_GT(brightness(probe(shot, planetRadius + 12)), brightness(probe(alone, planetRadius + 12)) + 20)
                << "the halo around the limb";
        }
    }
}

// Far behind, the sun draws its bursts and core, all hidden by the planet.
TEST_F(SunScene, FarBehindThePlanetNothingShows)
{
    for (const InFront& front : inFront) {
        SCOPED_TRACE(front.name);
        look(0.5f, Look::BetweenSunAndPlanet);
        const PresentedFrame alone = frame(front.behind, false);
        const PresentedFrame& shot = frame(front.behind);
        keepPicture(shot.pixels, width, height, pictureName("far_behind", front).c_str());
        std::size_t drawn = 0;
        for (const RecordedCall* sprite : draws(false))
            drawn += halfDiagonal(sprite) > 0;
        EXPECT_GE(drawn, 6u) << "the bursts and the core";
        std::size_t lit = 0;
        for (std::size_t i = 0; i < shot.pixels.size(); ++i)
            lit += !samePixel(shot.pixels[i], alone.pixels[i]);
        EXPECT_EQ(lit, 0u) << "pixels the sun changed";
    }
}

// Over the dark planet the flare's faint rings show, centred on the line
// through the sun and the screen centre; with the sun behind the camera there
// is no flare.
TEST_F(SunScene, FlareShowsAlongItsLineOnlyWhenLookingTowardsTheSun)
{
    look(0.98f, Look::BetweenSunAndPlanet);
    const PresentedFrame& shot = frame(Behind::StandIn);
    const D3DXVECTOR3 sun = onScreen(saver.sun->sunPosition);
    const float cx = width / 2.0f, cy = height / 2.0f;
    const float length = std::hypot(sun.x - cx, sun.y - cy);
    const float lx = (sun.x - cx) / length, ly = (sun.y - cy) / length;
    // The light over the disc (away from its edge, where the halo is hidden)
    // and how far its centre lies across the line.
    double light = 0, across = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (std::hypot(x - planetCentre.x, y - planetCentre.y) > planetRadius - 8)
                continue;
            const int excess = brightness(shot.at(x, y)) - brightness(standInColour);
            light += excess;
            across += excess * ((x - cx) * ly - (y - cy) * lx);
        }
    }
    EXPECT_GT(light, 200000) << "the flare's rings over the planet";
    EXPECT_NEAR(across / light, 0.0, 2.0) << "centred on the line through the sun and the screen centre";

    look(1.2f, Look::AwayFromSun);
    const PresentedFrame& away = frame(Behind::Nothing);
    keepPicture(away.pixels, width, height, "sun_behind_camera.bmp");
    EXPECT_TRUE(std::all_of(away.pixels.begin(), away.pixels.end(), [](DWORD p) { return (p & 0xFFFFFF) == 0; }));
}

} // namespace

namespace {

// The sun in a frame of the running scene: the frame composition hands it the
// camera of the frame. The camera is held over the equator, well out, and the
// sun placed where that camera sees it clear of the planet.
TEST_F(SunScene, ShinesInAFrameOfTheRunningScene)
{
    saver.composeFrame(1.0);
    holdCamera(0, 0, 4.0f);

    // The projection the scene last set: a frame whose sun is out of sight
    // draws none of its sprites to read it from.
    const auto projection = [&] {
        for (auto call = recording->calls.rbegin(); call != recording->calls.rend(); ++call)
            if (call->kind == CallKind::SetTransform && call->type == D3DTS_PROJECTION)
                return D3DXMATRIX(call->matrix);
        ADD_FAILURE() << "the scene set no projection";
        return D3DXMATRIX();
    };
    // Where a world point lands in the last frame's picture (x, y, depth).
    const auto onLastFrame = [&](const D3DXVECTOR3& p) {
        const D3DXMATRIX frame = frameView();
        const D3DXMATRIX lens = projection();
        D3DXMATRIX both;
        D3DXMatrixMultiply(&both, &frame, &lens);
        const float x = p.x * both._11 + p.y * both._21 + p.z * both._31 + both._41;
        const float y = p.x * both._12 + p.y * both._22 + p.z * both._32 + both._42;
        const float w = p.x * both._14 + p.y * both._24 + p.z * both._34 + both._44;
        return D3DXVECTOR3((x / w + 1) * width / 2, (1 - y / w) * height / 2, w);
    };
    const auto inPicture = [](const D3DXVECTOR3& p) {
        return p.z > 0 && p.x > 60 && p.x < width - 60 && p.y > 60 && p.y < height - 60;
    };
    start = recording->calls.size();
    saver.composeFrame(0.01);
    float chosen = -1;
    for (float a = 0; a < 2 * D3DX_PI && chosen < 0; a += 0.01f) {
        const D3DXVECTOR3 place(50 * std::cos(a), 0, 50 * std::sin(a));
        if (sightLineDistance(saver.viewEye, place) > 1.1f && inPicture(onLastFrame(place)))
            chosen = a;
    }
    ASSERT_GE(chosen, 0.0f) << "the camera sees the sky beside the planet";
    sunAngle = chosen;
    start = recording->calls.size();
    saver.composeFrame(0.01);
    const PresentedFrame& shot = recording->frames.back();
    keepPicture(shot.pixels, shot.width, shot.height, "sun_running_scene.bmp");
    const D3DXVECTOR3 sun = onLastFrame(saver.sun->sunPosition);
    ASSERT_TRUE(inPicture(sun)) << sun.x << ", " << sun.y;
    EXPECT_GT(brightness(shot.at(static_cast<UINT>(sun.x), static_cast<UINT>(sun.y))), 3 * 200);
}

} // namespace
