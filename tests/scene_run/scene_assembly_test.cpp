// Scene assembly and the loading screen: base states, anisotropy, the loading
// frames with their progress, and what they show.
#include "assets/resource_ids.h"
#include "d3dx/resource_bytes.h"
#include "host/device/device.h"
#include "scene/overlay_quad.h"
#include "scene/scene_assembly.h"
#include "settings/store/registry.h"
#include "tests/scene_run/scene_fixture.h"
#include "tests/support/preview_window.h"

#include <cmath>
#include <vector>

namespace {

class SceneAssembly : public SceneTest {
protected:
    void TearDown() override { writeSettingText("Settings", "Details", "1"); }
};

TEST(Anisotropy, FollowsTheDetailLevel)
{
    struct Case {
        DWORD deviceMaximum;
        int level;
        DWORD expected;
    } cases[] = {
        {16, 3, 16}, {16, 2, 8}, {16, 1, 4}, {2, 3, 2}, {2, 2, 1}, {2, 1, 1}, {0, 3, 1}, {0, 2, 1}, {0, 1, 1},
        {1, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(anisotropyForDetail(c.deviceMaximum, c.level), c.expected)
            << c.deviceMaximum << " at level " << c.level;
}

TEST_F(SceneAssembly, DetailLevelIsTheSettingWithinOneToThree)
{
    struct Case {
        const char* stored;
        int level;
    } cases[] = {{nullptr, 1}, {"0", 1}, {"-4", 1}, {"1", 1}, {"2", 2}, {"3", 3}, {"7", 3}};
    for (const Case& c : cases) {
        if (c.stored)
            writeSettingText("Settings", "Details", c.stored);
        else
            RegDeleteKeyValueA(HKEY_CURRENT_USER, "Software\\Vantorin Interactive\\Quillmere Screensaver\\Settings",
                               "Details");
        EXPECT_EQ(detailLevelSetting(), c.level) << (c.stored ? c.stored : "missing");
    }
}

TEST_F(SceneAssembly, SetsTheBaseStatesInOrderAndTheSamplersFromTheDevice)
{
    recording->faults.maxAnisotropy = 16;
    writeSettingText("Settings", "Details", "2");
    ASSERT_TRUE(saver.assembleScene());

    const std::pair<D3DRENDERSTATETYPE, DWORD> base[] = {
        {D3DRS_CULLMODE, D3DCULL_CW},          {D3DRS_LIGHTING, FALSE},
        {D3DRS_ZENABLE, D3DZB_TRUE},           {D3DRS_FOGENABLE, FALSE},
        {D3DRS_ALPHABLENDENABLE, TRUE},        {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
        {D3DRS_DITHERENABLE, TRUE},            {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_NORMALIZENORMALS, FALSE},       {D3DRS_COLORVERTEX, TRUE},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},   {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    };
    const auto renderStates = callsOf(CallKind::SetRenderState);
    ASSERT_GE(renderStates.size(), std::size(base));
    for (std::size_t i = 0; i < std::size(base); ++i) {
        EXPECT_EQ(renderStates[i]->type, static_cast<DWORD>(base[i].first)) << i;
        EXPECT_EQ(renderStates[i]->value, base[i].second) << i;
    }

    const std::size_t firstFrame = recording->next(CallKind::Clear);
    for (DWORD sampler = 0; sampler < 4; ++sampler) {
        EXPECT_EQ(recording->samplerStateAt(sampler, D3DSAMP_MAGFILTER, firstFrame), D3DTEXF_ANISOTROPIC);
        EXPECT_EQ(recording->samplerStateAt(sampler, D3DSAMP_MINFILTER, firstFrame), D3DTEXF_ANISOTROPIC);
        EXPECT_EQ(recording->samplerStateAt(sampler, D3DSAMP_MIPFILTER, firstFrame), D3DTEXF_LINEAR);
        EXPECT_EQ(recording->samplerStateAt(sampler, D3DSAMP_MAXANISOTROPY, firstFrame), 8u);
    }
    EXPECT_FALSE(recording->samplerStateAt(4, D3DSAMP_MAXANISOTROPY, firstFrame).has_value());
    EXPECT_EQ(recording->textureStageStateAt(0, D3DTSS_COLOROP, firstFrame), D3DTOP_MODULATE);
    EXPECT_EQ(recording->textureStageStateAt(0, D3DTSS_ALPHAARG1, firstFrame), D3DTA_TEXTURE);
    EXPECT_EQ(recording->textureStageStateAt(1, D3DTSS_COLORARG1, firstFrame), D3DTA_TEXTURE);
}

// Each loading frame draws the picture, the bar and the black mask over what
// is not loaded yet: at step s the mask covers the bar from
// 0.0536 - 0.0176 s to 0.0536.
TEST_F(SceneAssembly, DrawsSevenLoadingFramesWithTheBarFilling)
{
    ASSERT_TRUE(saver.assembleScene());
    const auto presents = recording->indicesOf(CallKind::Present);
    ASSERT_EQ(presents.size(), 7u);

    std::size_t from = 0;
    for (int frame = 0; frame < 7; ++frame) {
        const int step = 6 - frame;
        SCOPED_TRACE(testing::Message() << "step " << step);
        std::vector<const RecordedCall*> draws;
        for (const RecordedCall* draw : callsOf(CallKind::DrawPrimitive, from)) {
            if (draw - recording->calls.data() < static_cast<std::ptrdiff_t>(presents[frame]))
                draws.push_back(draw);
        }
        from = presents[frame] + 1;
        ASSERT_EQ(draws.size(), 3u);
        const DrawSnapshot& logo = *draws[0]->snapshot;
        const DrawSnapshot& bar = *draws[1]->snapshot;
        const DrawSnapshot& mask = *draws[2]->snapshot;
        EXPECT_NE(logo.texture0, nullptr);
        EXPECT_NE(bar.texture0, nullptr);
        EXPECT_NE(bar.texture0, logo.texture0);
        EXPECT_EQ(mask.texture0, nullptr);

        const auto maskVertices = mask.verticesAs<QuadVertex>();
        ASSERT_EQ(maskVertices.size(), 6u);
        float left = 1, right = -1;
        for (const QuadVertex& v : maskVertices) {
            EXPECT_EQ(v.colour, 0xFF000000u);
            EXPECT_FLOAT_EQ(std::fabs(v.y), 0.00375f);
            left = std::min(left, v.x + mask.world._41);
            right = std::max(right, v.x + mask.world._41);
        }
        EXPECT_NEAR(right, 0.0536f, 1e-6);
        EXPECT_NEAR(left, 0.0536f - 0.0176f * step, 1e-6);
        EXPECT_FLOAT_EQ(mask.world._42, -0.12f);
        EXPECT_FLOAT_EQ(mask.world._43, 0.5f);

        const auto barVertices = bar.verticesAs<QuadVertex>();
        EXPECT_FLOAT_EQ(barVertices[0].x, 0.06f);
        EXPECT_FLOAT_EQ(barVertices[0].tu0, 0.99f);
        EXPECT_FLOAT_EQ(barVertices[2].tv0, 0.01f);
        const std::size_t drawIndex = draws[0] - recording->calls.data();
        EXPECT_EQ(recording->renderStateAt(D3DRS_ZENABLE, drawIndex), static_cast<DWORD>(FALSE));
        EXPECT_EQ(recording->renderStateAt(D3DRS_CULLMODE, drawIndex), static_cast<DWORD>(D3DCULL_NONE));
    }
    EXPECT_EQ(recording->renderStateAt(D3DRS_CULLMODE, recording->calls.size()), static_cast<DWORD>(D3DCULL_CW));
}

// What a viewer sees half-way: the planet picture in the middle, the bar
// below it lit on the left and masked on the right.
TEST_F(SceneAssembly, LoadingFrameShowsThePictureAndTheBar)
{
    ASSERT_TRUE(saver.assembleScene());
    recording->keepFrames = true;
    saver.drawLoadingScreen(3);
    ASSERT_EQ(recording->frames.size(), 1u);
    const PresentedFrame& frame = recording->frames[0];
    ASSERT_EQ(frame.width, 640u);
    keepPicture(frame.pixels, frame.width, frame.height, "loading-frame.bmp");

    auto level = [&](float x, float y) {
        // (x, y) in view units at depth 0.5, where the vertical field is 45 degrees.
        const float half = 0.5f * std::tan(0.7853982f / 2);
        const int px = static_cast<int>(320 + x / half * 240);
        const int py = static_cast<int>(240 - y / half * 240);
        const DWORD p = frame.at(px, py);
        return static_cast<int>(((p >> 16 & 255) + (p >> 8 & 255) + (p & 255)) / 3);
    };
    EXPECT_EQ(level(0.2f, 0.15f), 0) << "outside the picture";
    int pictureLight = 0;
    for (float y = -0.08f; y <= 0.08f; y += 0.02f)
        pictureLight = std::max(pictureLight, level(0.0f, y));
    EXPECT_GT(pictureLight, 60) << "the planet picture";
    EXPECT_GT(level(-0.04f, -0.12f), 40) << "the loaded part of the bar";
    EXPECT_LT(level(0.03f, -0.12f), 10) << "the masked part of the bar";
}

// The large files the loading gives back to the system are still whole when
// read again, as a second device's assembly reads them; so is the assembly.
TEST_F(SceneAssembly, FilesGivenBackAfterLoadingReadTheSameAgain)
{
    std::vector<std::vector<char>> before;
    for (int id : {STAR_MAP, PLANET_COLOUR_MAP, PLANET_SPHERE_MESH}) {
        const ResourceBytes bytes = findResourceBytes(nullptr, MAKEINTRESOURCEA(id), rcdataType());
        ASSERT_GT(bytes.size, 3 * 4096u) << id;
        const char* data = static_cast<const char*>(bytes.data);
        before.emplace_back(data, data + bytes.size);
    }
    ASSERT_TRUE(saver.assembleScene());
    saver.releaseScene();
    ASSERT_TRUE(saver.assembleScene());
    int i = 0;
    for (int id : {STAR_MAP, PLANET_COLOUR_MAP, PLANET_SPHERE_MESH}) {
        const ResourceBytes bytes = findResourceBytes(nullptr, MAKEINTRESOURCEA(id), rcdataType());
        const char* data = static_cast<const char*>(bytes.data);
        EXPECT_TRUE(std::vector<char>(data, data + bytes.size) == before[i++]) << id;
    }
}

TEST_F(SceneAssembly, NothingWithoutAScene)
{
    saver.sceneEnabled = false;
    EXPECT_TRUE(saver.assembleScene());
    EXPECT_TRUE(recording->calls.empty());
}

TEST_F(SceneAssembly, ProjectionTreatsAZeroHeightAsOne)
{
    saver.setSceneProjection(800, 0);
    EXPECT_EQ(saver.screenWidth, 800);
    EXPECT_EQ(saver.screenHeight, 1);
    EXPECT_FLOAT_EQ(saver.aspectRatio, 800.0f);
    saver.setSceneProjection(1280, 1024);
    EXPECT_FLOAT_EQ(saver.aspectRatio, 1.25f);
    const auto transforms = callsOf(CallKind::SetTransform);
    ASSERT_FALSE(transforms.empty());
    EXPECT_EQ(transforms.back()->type, static_cast<DWORD>(D3DTS_PROJECTION));
    D3DXMATRIX expected;
    D3DXMatrixPerspectiveFovLH(&expected, 0.7853982f, 1.25f, 0.01f, 300.0f);
    EXPECT_FLOAT_EQ(transforms.back()->matrix._11, expected._11);
    EXPECT_FLOAT_EQ(transforms.back()->matrix._33, expected._33);
}

} // namespace
