// The star sky: its texture size by detail level, the states it leaves, and
// the stars seen in a frame.
#include "host/device/device.h"
#include "scene/planet.h"
#include "scene/sky.h"
#include "scene/sun.h"
#include "tests/scene_run/scene_fixture.h"
#include "tests/support/preview_window.h"

namespace {

class Sky : public SceneTest {
protected:
    ~Sky() override { sky.Release(); }

    D3DSURFACE_DESC starMapSize() const
    {
        D3DSURFACE_DESC description = {};
        sky.skyTexture->GetLevelDesc(0, &description);
        return description;
    }

    CSky sky;
};

TEST_F(Sky, StarMapSizeFollowsTheDetailLevelAndTheDevice)
{
    const struct {
        int level;
        DWORD maxWidth;
        UINT width, height;
    } cases[] = {
        {1, 4096, 2048, 1024},
        {2, 4096, 2048, 2048},
        {3, 4096, 4096, 2048},
        {3, 2048, 2048, 2048},
    };
    for (const auto& c : cases) {
        recording->faults.maxTextureWidth = c.maxWidth;
        sky.Load(c.level);
        ASSERT_NE(sky.skyTexture, nullptr) << "level " << c.level;
        ASSERT_NE(sky.skyMesh, nullptr);
        EXPECT_EQ(starMapSize().Width, c.width) << "level " << c.level << ", widest " << c.maxWidth;
        EXPECT_EQ(starMapSize().Height, c.height) << "level " << c.level << ", widest " << c.maxWidth;
        // Sampled as plain texels at every level.
        EXPECT_EQ(starMapSize().Format, D3DFMT_A8R8G8B8) << "level " << c.level;
        EXPECT_EQ(sky.skyTexture->GetLevelCount(), 1u);
        EXPECT_EQ(sky.skyMesh->GetNumVertices(), 48384u);
        sky.Release();
    }
}

TEST_F(Sky, DrawsClampedAndSharpenedThenLeavesWrapAndNoBias)
{
    sky.Load(1);
    recording->clear();
    sky.Draw();
    const std::size_t draw = recording->next(CallKind::DrawIndexedPrimitive);
    ASSERT_NE(draw, Recording::none);
    EXPECT_EQ(recording->samplerStateAt(0, D3DSAMP_MIPMAPLODBIAS, draw), 0xBF7FF972u);
    EXPECT_EQ(recording->samplerStateAt(0, D3DSAMP_ADDRESSU, draw), D3DTADDRESS_CLAMP);
    EXPECT_EQ(recording->samplerStateAt(0, D3DSAMP_ADDRESSV, draw), D3DTADDRESS_CLAMP);
    EXPECT_EQ(recording->samplerStateAt(0, D3DSAMP_MINFILTER, draw), D3DTEXF_LINEAR);
    const std::size_t end = recording->calls.size();
    EXPECT_EQ(recording->samplerStateAt(0, D3DSAMP_ADDRESSU, end), D3DTADDRESS_WRAP);
    EXPECT_EQ(recording->samplerStateAt(0, D3DSAMP_ADDRESSV, end), D3DTADDRESS_WRAP);
    EXPECT_EQ(recording->samplerStateAt(0, D3DSAMP_MIPMAPLODBIAS, end), 0u);
    EXPECT_EQ(callsOf(CallKind::SetTexture).front()->object, sky.skyTexture);

    // Without its mesh it draws nothing.
    sky.skyMesh->Release();
    sky.skyMesh = nullptr;
    recording->clear();
    sky.Draw();
    EXPECT_EQ(recording->next(CallKind::DrawIndexedPrimitive), Recording::none);
}

// A frame of the running scene without the planet and the sun shows stars on black: mostly dark pixels and
// many bright points.
TEST_F(Sky, AFrameShowsStars)
{
    ASSERT_TRUE(saver.assembleScene());
    // The sky alone: the frame goes on without the planet and the sun.
    saver.planet->Release();
    delete saver.planet;
    saver.planet = nullptr;
    saver.sun->Release();
    delete saver.sun;
    saver.sun = nullptr;
    saver.fadeLevel = 0;
    recording->keepFrames = true;
    saver.composeFrame(1.0);
    ASSERT_EQ(recording->frames.size(), 1u);
    const PresentedFrame& frame = recording->frames[0];
    keepPicture(frame.pixels, frame.width, frame.height, "sky-frame.bmp");
    std::size_t dark = 0, stars = 0;
    for (DWORD p : frame.pixels) {
        const int level = static_cast<int>(((p >> 16 & 255) + (p >> 8 & 255) + (p & 255)) / 3);
        dark += level < 40;
        stars += level > 120;
    }
    const std::size_t all = frame.pixels.size();
    EXPECT_GT(dark, all * 7 / 10) << "the sky is mostly dark";
    EXPECT_GT(stars, 50u) << "bright stars";
    EXPECT_LT(stars, all / 20) << "stars are points";
}

} // namespace
