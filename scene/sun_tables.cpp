#include "scene/sun_tables.h"

#include "assets/resource_ids.h"

#include <cmath>
#include <iterator>

namespace {

constexpr DWORD ash = 0xCCB8AE;
constexpr DWORD ember = 0x4C2E27;
constexpr DWORD white = 0xFFFFFF;
constexpr DWORD corona = 0xFFF3A6;

constexpr int glow = SUN_GLOW_PICTURE;
constexpr int longRays = SUN_LONG_RAYS_PICTURE;
constexpr int softRays = SUN_SOFT_RAYS_PICTURE;
constexpr int core = SUN_CORE_PICTURE;
// The three of the ten star bursts that rows show.
constexpr int burst0 = FIRST_BURST_PICTURE;
constexpr int burst3 = FIRST_BURST_PICTURE + 3;
constexpr int burst8 = FIRST_BURST_PICTURE + 8;

// One flare element as its maker chose it: colour numbers 0 to 255 scaled by
// a brightness; elements with a varying green turn greener near the centre.
struct FlareRecipe {
    int texture;
    float position;
    float size;
    float red, green, blue;
    float brightness;
    bool varyingGreen;
};

constexpr FlareRecipe flareRecipes[] = {
    {1, 0.889f, 0.03f, 212, 212, 50, 0.7f, false},
    {1, 0.828f, 0.015f, 7, 7, 42, 0.7f, false},
    {2, 0.793f, 0.015f, 46, 46, 74, 0.7f, false},
    {1, 0.608f, 0.03f, 27, 27, 44, 0.7f, false},
    {2, 0.311f, 0.015f, 91, 91, 56, 0.7f, false},
    {2, 0.233f, 0.015f, 194, 194, 34, 0.7f, false},
    {1, 0.171f, 0.03f, 162, 162, 29, 0.7f, false},
    {2, 0.149f, 0.01f, 11, 11, 65, 0.7f, false},
    {1, 0.063f, 0.03f, 83, 83, 51, 0.7f, false},
    {1, -0.265f, 0.03f, 11, 11, 67, 0.7f, false},
    {1, -0.278f, 0.01f, 68, 68, 42, 0.7f, false},
    {1, -0.41f, 0.02f, 194, 194, 34, 0.7f, false},
    {2, -0.6f, 0.02f, 91, 91, 56, 0.7f, false},
    {1, -0.623f, 0.01f, 105, 105, 19, 0.7f, false},
    {2, -0.742f, 0.014f, 91, 91, 56, 0.7f, false},
    {2, -0.81f, 0.014f, 11, 11, 67, 0.7f, false},
    {1, -0.921f, 0.01f, 11, 11, 67, 0.7f, false},
    {2, -0.933f, 0.017f, 11, 11, 67, 0.7f, false},
    {1, -0.961f, 0.013f, 144, 144, 79, 0.7f, false},
    {1, -1.049f, 0.013f, 144, 144, 79, 0.7f, false},
    {1, -1.2f, 0.013f, 144, 144, 79, 0.7f, false},
    {1, -1.449f, 0.013f, 144, 144, 79, 0.7f, false},
    {2, -1.6f, 0.02f, 91, 91, 56, 0.7f, false},
    {1, -1.949f, 0.016f, 144, 144, 79, 0.7f, false},
    {1, -2.249f, 0.013f, 144, 144, 79, 0.7f, false},
    {4, 0.191f, 0.13f, 18, 39.1f, 53, 0.8f, true},
    {5, 0.232f, 0.208f, 9, 18.7f, 28, 1.0f, true},
    {4, 0.25f, 0.115f, 9, 18.7f, 28, 1.0f, true},
    {4, 0.351f, 0.102f, 18, 39.1f, 53, 0.8f, true},
    {5, 0.392f, 0.066f, 9, 18.7f, 28, 0.8f, true},
    {4, 0.41f, 0.12f, 9, 18.7f, 28, 0.8f, true},
    {5, 0.538f, 0.23f, 5, 11.9f, 18, 1.0f, true},
    {4, 0.551f, 0.1f, 9, 23.8f, 35, 1.0f, true},
    {4, 0.622f, 0.11f, 9, 23.8f, 35, 1.0f, true},
    {5, 0.634f, 0.26f, 4, 8.5f, 16, 1.0f, true},
    {4, 0.672f, 0.09f, 4, 8.5f, 16, 1.0f, true},
    {4, -0.0764f, 0.161f, 18, 39.1f, 53, 0.7f, true},
    {5, -0.0928f, 0.2912f, 9, 18.7f, 28, 0.9f, true},
    {4, -0.1f, 0.182f, 9, 18.7f, 28, 0.9f, true},
    {4, -0.2646f, 0.18f, 18, 39.1f, 53, 0.7f, true},
    {5, -0.2892f, 0.099f, 9, 18.7f, 28, 0.7f, true},
    {4, -0.3f, 0.153f, 9, 18.7f, 28, 0.7f, true},
    {5, -0.3228f, 0.442f, 5, 11.9f, 18, 0.8f, true},
    {4, -0.3306f, 0.187f, 9, 23.8f, 35, 0.8f, true},
    {4, -0.3732f, 0.17f, 9, 23.8f, 35, 0.8f, true},
    {5, -0.3804f, 0.476f, 4, 8.5f, 16, 0.8f, true},
    {4, -0.4032f, 0.204f, 4, 8.5f, 16, 0.8f, true},
    {4, -0.7569f, 0.23f, 18, 39.1f, 53, 0.7f, true},
    {4, -0.8388f, 0.936f, 18, 39.1f, 53, 1.2f, true},
    {4, -0.891f, 0.26f, 9, 18.7f, 28, 0.9f, true},
    {4, 1.32f, 0.091f, 18, 39.1f, 53, 1.0f, true},
    {5, 1.4f, 0.1248f, 18, 39.1f, 53, 1.0f, true},
};
static_assert(std::size(flareRecipes) == flareElementCount, "one recipe per flare element");

// The sun's halo: its two pairs of rays and its glow, sized by the halo ramp.
// It is drawn twice: while some of the disc is clear, over everything with the
// clear ramp's alpha; and always, behind the planet's depth, with the hidden
// ramp's alpha.
struct HaloSprite {
    int texture;
    float size;
    DWORD rgb;
    float alpha;
    int spinCount;
    SunSpin spins[2];
};

constexpr HaloSprite halo[] = {
    {longRays, 20, ash, 72, 1, {{-1.2f, 0}}},
    {longRays, 15, ash, 72, 1, {{1.1f, 0}}},
    {softRays, 40, ember, 64, 1, {{-0.9f, 0}}},
    {softRays, 30, ember, 64, 1, {{0.3f, 0}}},
    {glow, 30, white, 150, 2, {{1, 0}, {-0.7f, 0}}},
};

constexpr SunSpriteRow clearHalo(const HaloSprite& sprite)
{
    return {sprite.texture, sprite.size, SunRamp::Halo, sprite.rgb, sprite.alpha, SunRamp::Clear, SunDepth::Off,
            true, sprite.spinCount, {sprite.spins[0], sprite.spins[1]}};
}

constexpr SunSpriteRow hiddenHalo(const HaloSprite& sprite)
{
    return {sprite.texture, sprite.size, SunRamp::Halo, sprite.rgb, sprite.alpha, SunRamp::Hidden, SunDepth::Test,
            false, sprite.spinCount, {sprite.spins[0], sprite.spins[1]}};
}

} // namespace

// The clear sun first (its disc, rays and glow over the sky, and the core's
// glare over the planet), then the halo the planet may hide, the bursts and
// the core.
const SunSpriteRow sunSpriteRows[] = {
    clearHalo(halo[0]), clearHalo(halo[1]), clearHalo(halo[2]), clearHalo(halo[3]), clearHalo(halo[4]),
    {core, 18, SunRamp::Clear, corona, 240, SunRamp::None, SunDepth::Behind, true, 2, {{1, 0}, {1, 3.1415f}}},
    hiddenHalo(halo[0]), hiddenHalo(halo[1]), hiddenHalo(halo[2]), hiddenHalo(halo[3]), hiddenHalo(halo[4]),
    {burst0, 11, SunRamp::Halo, corona, 32, SunRamp::None, SunDepth::Test, false, 2, {{1, 0}, {1, 0}}},
    {burst3, 9, SunRamp::None, corona, 32, SunRamp::None, SunDepth::Test, false, 2, {{1.35f, 0}, {1.35f, 0}}},
    {burst8, 9, SunRamp::None, corona, 32, SunRamp::None, SunDepth::Test, false, 2, {{1.8f, 0}, {1.8f, 0}}},
    {core, 16, SunRamp::None, corona, 255, SunRamp::None, SunDepth::Test, false, 2, {{1, 0}, {1, 0}}},
};
const std::size_t sunSpriteRowCount = std::size(sunSpriteRows);

FlareElement flareElements[flareElementCount];

void buildFlareElements()
{
    for (std::size_t i = 0; i < flareElementCount; ++i) {
        const FlareRecipe& recipe = flareRecipes[i];
        const float k = recipe.brightness;
        float green = recipe.green * k / 255.0f;
        if (recipe.varyingGreen) {
            float m = std::fabs(recipe.position);
            if (m > 1.0f)
                m = 1.0f;
            green = (1.65f - 0.65f * m) * recipe.green * k / 255.0f;
        }
        flareElements[i] = {recipe.texture, recipe.size, recipe.position, recipe.red * k / 255.0f, green,
                            recipe.blue * k / 255.0f};
    }
}
