// The sun with the planet itself in front of it, in real frames with the
// camera and the sun held still: clear of the planet its sprites shine over
// the sky; just behind the limb only the halo shows around the planet's edge;
// far behind, its hidden sprites leave the planet's frame as it is.
#include "preview_window.h"
#include "sun.h"
#include "sun_scene.h"

#include <cmath>

using namespace sunScene;

namespace {

TEST_F(SunScene, ClearOfThePlanetItsSpritesShineOverTheSky)
{
    look(1.2f, Look::BetweenSunAndPlanet);
    const PresentedFrame& shot = frame(Behind::Planet);
    keepPicture(shot.pixels, width, height, "sun_planet_clear.bmp");
    const D3DXVECTOR3 sun = onScreen(saver.sun->sunPosition);
    ASSERT_GT(std::hypot(sun.x - planetCentre.x, sun.y - planetCentre.y), planetRadius + 10) << "beside the disc";
    const auto at = [&](float dx, float dy) {
        return brightness(shot.at(static_cast<UINT>(sun.x + dx), static_cast<UINT>(sun.y + dy)));
    };
    EXPECT_GT(at(0, 0), 3 * 200);
    // The light falls off away from the sun, over the sky.
    EXPECT_GT(at(0, -40), 30);
    EXPECT_LT(at(0, -40), at(0, 0));
}

TEST_F(SunScene, JustBehindThePlanetOnlyTheHaloShowsAroundTheLimb)
{
    look(0.98f, Look::BetweenSunAndPlanet);
    const PresentedFrame planetAlone = frame(Behind::Planet, false);
    const PresentedFrame& shot = frame(Behind::Planet);
    keepPicture(shot.pixels, width, height, "sun_planet_behind_limb.bmp");
    const D3DXVECTOR3 sun = onScreen(saver.sun->sunPosition);
    ASSERT_LT(std::hypot(sun.x - planetCentre.x, sun.y - planetCentre.y), planetRadius) << "the sun is behind";
    // Probes just inside and just outside the limb, a little around it from
    // the sun (off the flare's line).
    const float towardsSun = std::atan2(sun.y - planetCentre.y, sun.x - planetCentre.x);
    for (float turn : {-0.25f, 0.25f}) {
        const float a = towardsSun + turn;
        const auto place = [&](float r) {
            return std::make_pair(static_cast<UINT>(planetCentre.x + r * std::cos(a)),
                                  static_cast<UINT>(planetCentre.y + r * std::sin(a)));
        };
        const auto [insideX, insideY] = place(planetRadius - 12);
        EXPECT_EQ(shot.at(insideX, insideY), planetAlone.at(insideX, insideY)) << "hidden by the planet";
        const auto [outsideX, outsideY] = place(planetRadius + 12);
        EXPECT_GT(brightness(shot.at(outsideX, outsideY)), brightness(planetAlone.at(outsideX, outsideY)) + 60)
            << "the halo around the limb";
    }
}

TEST_F(SunScene, FarBehindThePlanetItsSpritesAreHiddenAndTheFrameIsThePlanetsAlone)
{
    look(0.5f, Look::BetweenSunAndPlanet);
    const PresentedFrame planetAlone = frame(Behind::Planet, false);
    const PresentedFrame& shot = frame(Behind::Planet);
    keepPicture(shot.pixels, width, height, "sun_planet_far_behind.bmp");
    std::size_t drawn = 0;
    for (const RecordedCall* sprite : draws(false))
        drawn += halfDiagonal(sprite) > 0;
    EXPECT_GE(drawn, 6u) << "the bursts and the core, drawn behind the planet";
    std::size_t lit = 0;
    for (std::size_t i = 0; i < shot.pixels.size(); ++i)
        lit += shot.pixels[i] != planetAlone.pixels[i];
    EXPECT_EQ(lit, 0u) << "pixels the sun changed";
}

} // namespace
