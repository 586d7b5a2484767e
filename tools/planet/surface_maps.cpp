#include "tools/planet/surface_maps.h"

#include "tools/lib/noise.h"
#include "tools/lib/parallel.h"
#include "tools/lib/shaping.h"
#include "tools/planet/colour_grade.h"
#include "tools/planet/noise_seeds.h"

#include <algorithm>
#include <cmath>

namespace {
// Height differences to the texel's neighbours, as slopes (km per km).
void slopes(const PlanetLayers& layers, int x, int y, double& east, double& north)
{
    const SphereGrid& grid = layers.grid;
    int w = grid.width(), h = grid.height();
    int left = (x + w - 1) % w, right = (x + 1) % w;
    int up = std::max(0, y - 1), down = std::min(h - 1, y + 1);
    east = (layers.height[grid.index(right, y)] - layers.height[grid.index(left, y)])
           / (2 * grid.eastStep(y, kPlanetRadius));
    north = (layers.height[grid.index(x, up)] - layers.height[grid.index(x, down)])
            / ((down - up) * grid.northStep(kPlanetRadius));
}

// Mean height over a box around each texel (rows wrap around the planet).
Field blurredHeight(const PlanetLayers& layers, int radius)
{
    const SphereGrid& grid = layers.grid;
    int w = grid.width(), h = grid.height();
    Field across(layers.size()), out(layers.size());
    parallelFor(h, [&](int y) {
        double sum = 0;
        for (int d = -radius; d <= radius; ++d) sum += layers.height[grid.index((d + w) % w, y)];
        for (int x = 0; x < w; ++x) {
            across[grid.index(x, y)] = float(sum / (2 * radius + 1));
            sum += layers.height[grid.index((x + radius + 1) % w, y)] - layers.height[grid.index((x - radius + w) % w, y)];
        }
    });
    parallelFor(h, [&](int y) {
        int y0 = std::max(0, y - radius), y1 = std::min(h - 1, y + radius);
        for (int x = 0; x < w; ++x) {
            double sum = 0;
            for (int j = y0; j <= y1; ++j) sum += across[grid.index(x, j)];
            out[grid.index(x, y)] = float(sum / (y1 - y0 + 1));
        }
    });
    return out;
}

// The exaggerated slope at which the shown slope has halved (45 degrees
// shown at most).
constexpr double kSteepestShown = 1.0;

const Rgb kDust{0.86f, 0.62f, 0.42f};
const Rgb kOchre{0.78f, 0.49f, 0.30f};
const Rgb kRust{0.70f, 0.37f, 0.21f};
const Rgb kDarkRock{0.46f, 0.31f, 0.21f};
const Rgb kDarkSand{0.34f, 0.24f, 0.18f};
const Rgb kRedderFloor{1.08f, 0.9f, 0.84f};  // a tint, keeping the brightness
const Rgb kLayers{0.80f, 0.60f, 0.45f};
const Rgb kIce{0.95f, 0.93f, 0.89f};
const Rgb kDirtyIce{0.86f, 0.76f, 0.66f};

}  // namespace

Image colourMap(const PlanetLayers& layers)
{
    const SphereGrid& grid = layers.grid;
    Field mean = blurredHeight(layers, 6);
    Image image(grid.width(), grid.height(), 3);
    parallelFor(grid.height(), [&](int y) {
        for (int x = 0; x < grid.width(); ++x) {
            Vec3 p = grid.point(x, y);
            size_t i = grid.index(x, y);
            double hue = 0.5 + 0.8 * fbm3(p * 3, 6, 0.55f, SurfaceSeeds::hue);
            Rgb c = mix(kOchre, kRust, float(smoothstep(0.2, 0.9, hue)));
            // Ordinary ground is ochre with a little dust; the bright lands
            // are blanketed by it.
            double dust = 0.12 + 0.25 * fbm3(p * 4, 5, 0.55f, SurfaceSeeds::dustVeil) + layers.dust[i] * 0.85;
            c = mix(c, kDust, float(std::clamp(dust, 0.0, 1.0)));
            // Where it lies thick, the dust drifts into broad sheets of
            // slightly different tone, so the bright lands are not a plain.
            c = c * float(1 + 0.16 * smoothstep(0.2, 0.7, layers.dust[i]) * fbm3(p * 13, 3, 0.55f, SurfaceSeeds::dustVeil));
            Rgb dark = mix(kDarkRock, kDarkSand, float(0.5 + 0.2 * fbm3(p * 20, 3, 0.5f, SurfaceSeeds::darkTone)));
            c = mix(c, dark, std::min(1.0f, layers.dark[i]) * 0.92f);
            // Canyon and channel floors: deposits as bright as the plateau
            // and redder, so that the troughs show by their light and shade,
            // not as dark outlines; the steep walls show faint pale layers.
            double east, north;
            slopes(layers, x, y, east, north);
            double steep = smoothstep(0.05, 0.25, std::sqrt(east * east + north * north));
            double bands = steep * smoothstep(0.6, 0.9, std::sin(layers.height[i] * 3.0
                           + fbm3(p * 40, 3, 0.5f, SurfaceSeeds::layerBands) * 2));
            Rgb deposits{c.r * kRedderFloor.r, c.g * kRedderFloor.g, c.b * kRedderFloor.b};
            c = mix(c, mix(deposits, kLayers, float(bands * 0.35)), layers.floor[i] * 0.8f);
            // Hollows collect darker sand. Steep walls keep their tone: their
            // shading is the normal map's, and darkened here they read as
            // ink outlines.
            double hollow = std::clamp((mean[i] - layers.height[i]) * 0.2, -0.5, 1.0);
            c = c * float(1 - 0.06 * hollow);
            // Close in, the soil is patchy at the scales a viewer can see:
            // lighter and darker patches a few texels to a few tens across.
            // The finest grain is the relief's, so that no speckle of the
            // colour lines up into dark threads.
            // On the dark sand, which the wind keeps sorted, the patches are
            // fainter.
            double sorted = 1 - 0.5 * std::min(1.0f, layers.dark[i]);
            c = c * float(1 + sorted * (0.06 * fbm3(p * 40, 4, 0.6f, SurfaceSeeds::tone)
                                        + 0.11 * fbm3(p * 60, 2, 0.5f, SurfaceSeeds::fineTone)));
            c = gradeGround(c);
            Rgb ice = mix(kDirtyIce, kIce, float(smoothstep(0.3, 0.9, layers.ice[i])));
            c = mix(c, ice, float(smoothstep(0.05, 0.6, layers.ice[i])));
            image.setRgb(x, y, c);
        }
    });
    return image;
}

Image normalMap(const PlanetLayers& layers, double exaggeration)
{
    const SphereGrid& grid = layers.grid;
    Image image(grid.width(), grid.height(), 3);
    parallelFor(grid.height(), [&](int y) {
        for (int x = 0; x < grid.width(); ++x) {
            double east, north;
            slopes(layers, x, y, east, north);
            // The surface tilts away from the rising side. The exaggeration
            // that lets gentle relief show from afar fades on steep ground,
            // which would otherwise turn edge-on to the light.
            double steepness = std::hypot(east, north) * exaggeration;
            double scale = exaggeration / (1 + steepness / kSteepestShown);
            Vec3 n = normalize(Vec3{-east * scale, -north * scale, 1.0});
            image.setRgb(x, y, Rgb{float(n.x * 0.5 + 0.5), float(n.y * 0.5 + 0.5), float(n.z * 0.5 + 0.5)});
        }
    });
    return image;
}
