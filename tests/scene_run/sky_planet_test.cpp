// The planet in front of the star sky, in frames of the running scene with the
// camera held still: the stars show right up to the atmosphere's rim and none
// shines through the planet's disc. The same view is drawn as the sky alone,
// the planet alone and both; the stars are where the sky alone is bright.
#include "scene/planet.h"
#include "scene/scene_objects.h"
#include "scene/sky.h"
#include "scene/sun.h"
#include "tests/scene_run/scene_fixture.h"
#include "tests/support/preview_window.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double pi = 3.14159265358979;

bool isStar(DWORD pixel)
{
    return (pixel >> 16 & 255) + (pixel >> 8 & 255) + (pixel & 255) > 3 * 120;
}

// The largest difference of one colour channel.
int difference(DWORD a, DWORD b)
{
    int most = 0;
    for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(static_cast<int>(a >> shift & 255) - static_cast<int>(b >> shift & 255)));
    return most;
}

class SkyAndPlanet : public SceneTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(saver.assembleScene());
        // The sun's glare would light up the sky; it has tests of its own.
        saver.sun->Release();
        delete saver.sun;
        saver.sun = nullptr;
        sky = saver.sky;
        planet = saver.planet;
        recording->keepFrames = true;
    }

    void TearDown() override
    {
        saver.sky = sky;
        saver.planet = planet;
    }

    // One frame of the held view with the chosen objects.
    PresentedFrame frameOf(bool withSky, bool withPlanet, const char* keepAs)
    {
        saver.sky = withSky ? sky : nullptr;
        saver.planet = withPlanet ? planet : nullptr;
        saver.composeFrame(0);
        const PresentedFrame& frame = recording->frames.back();
        keepPicture(frame.pixels, frame.width, frame.height, keepAs);
        return frame;
    }

    CSky* sky = nullptr;
    CPlanet* planet = nullptr;
};

TEST_F(SkyAndPlanet, StarsShowUpToTheLimbAndNoneThroughTheDisc)
{
    struct View {
        double longitude, latitude;
        float distance;
        const char* picture;
    };
    const View views[] = {
        {0.25, 0.0, 3.0f, "stars-limb-a.bmp"},
        {1.3, 0.2, 2.6f, "stars-limb-b.bmp"},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.picture);
        holdCamera(view.longitude, view.latitude, view.distance);
        // The sun from the side, so both the day and the night side face the camera.
        sunAngle = static_cast<float>(view.longitude * pi + pi + 1.2);
        const PresentedFrame skyAlone = frameOf(true, false, "stars-limb-sky.bmp");
        const PresentedFrame planetAlone = frameOf(false, true, "stars-limb-planet.bmp");
        const PresentedFrame both = frameOf(true, true, view.picture);

        // The camera looks at the centre: the disc and the shell (radius 1.01)
        // are circles about the middle of the frame, their radii in pixels
        // those of the cones from the eye that touch them.
        const float focal = both.height / 2.0f / std::tan(camera->fovY / 2);
        const float disc = focal * std::tan(std::asin(1.0f / view.distance));
        const float shell = focal * std::tan(std::asin(1.01f / view.distance));
        std::size_t starsBehind = 0, starsAtLimb = 0, throughDisc = 0, hiddenSky = 0;
        for (UINT y = 0; y < both.height; ++y) {
            for (UINT x = 0; x < both.width; ++x) {
                const float r = std::hypot(x + 0.5f - both.width / 2.0f, y + 0.5f - both.height / 2.0f);
                const bool star = isStar(skyAlone.at(x, y));
                if (r < disc - 2) {
                    starsBehind += star;
                    throughDisc += difference(both.at(x, y), planetAlone.at(x, y)) > 0;
                } else if (r > shell + 2) {
                    starsAtLimb += star && r < shell + 60;
                    hiddenSky += difference(both.at(x, y), skyAlone.at(x, y)) > 0;
                }
            }
        }
        EXPECT_GT(starsBehind, 20u) << "the view has stars behind the planet";
        EXPECT_EQ(throughDisc, 0u) << "pixels of the disc where the sky shows through";
        EXPECT_GT(starsAtLimb, 3u) << "the view has stars just outside the rim";
        EXPECT_EQ(hiddenSky, 0u) << "pixels beyond the rim where the sky does not show as it is";
    }
}

} // namespace
