// Writes the star map of the whole sky (DXT5 DDS, one level, opaque):
// equirectangular like the sky sphere's texture coordinates, a soft band of
// the galaxy across its middle with dust lanes and a brighter core, and stars
// of many brightnesses and tints, more of them along the band.
//
//   qm_star_sky OUTPUT_DIR
#include "tools/lib/byte_writer.h"
#include "tools/lib/dds_file.h"
#include "tools/lib/noise.h"
#include "tools/lib/parallel.h"
#include "tools/lib/planet_view.h"
#include "tools/lib/rng.h"
#include "tools/lib/shaping.h"
#include "tools/lib/sphere_grid.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// The galaxy's plane is tilted against the map's equator, so the band winds
// gently across the middle of the map; its core lies towards `kCore`.
const Vec3 kGalacticPole = normalize(Vec3{0.28, 0.93, 0.22});
const Vec3 kCore = normalize(cross(kGalacticPole, Vec3{0.3, 0.0, 1.0}));

// 0..1: how deep in the band's light p lies, and the glow colour there.
Rgb galaxyGlow(Vec3 p, double& band)
{
    double latitude = std::asin(std::clamp(dot(p, kGalacticPole), -1.0, 1.0));
    double towardsCore = dot(normalize(p - kGalacticPole * dot(p, kGalacticPole)), kCore);
    double coreWeight = std::pow(std::max(0.0, towardsCore), 3.0);
    // The band is wider and brighter towards the core.
    double width = 0.16 + 0.12 * coreWeight + 0.03 * fbm3(p * 3, 3, 0.5f, 111);
    band = std::exp(-std::pow(latitude / width, 2));
    double clouds = 0.55 + 0.45 * fbm3(p * 6, 6, 0.6f, 113);
    double knots = std::pow(std::max(0.0, double(fbm3(p * 22, 4, 0.55f, 115))), 2.0) * 1.5;
    // Dark lanes of dust along the plane split the band.
    double lane = std::exp(-std::pow((latitude - 0.02 * fbm3(p * 5, 3, 0.5f, 117)) / (0.035 + 0.03 * coreWeight), 2));
    double dust = smoothstep(-0.2, 0.4, fbm3(p * 9, 5, 0.55f, 119)) * (0.4 + 0.6 * lane);
    double light = band * (clouds + knots) * (1 - 0.8 * dust) * (0.55 + 0.9 * coreWeight);
    light += 0.25 * std::exp(-std::pow(latitude / 0.6, 2)) * (0.6 + 0.4 * clouds);  // the faint wide halo
    Rgb cool{0.62f, 0.68f, 0.85f}, warm{0.95f, 0.82f, 0.62f};
    return mix(cool, warm, float(0.3 + 0.6 * coreWeight)) * float(light * 0.2);
}

Rgb starTint(double t)
{
    const Rgb blue{0.72f, 0.82f, 1.0f}, white{1.0f, 1.0f, 1.0f}, orange{1.0f, 0.78f, 0.55f};
    return t < 0.5 ? mix(blue, white, float(t * 2)) : mix(white, orange, float(t * 2 - 1));
}

// A star as a small round spot on the sphere, its light given at the centres
// of the texels around it; its footprint on the map is stretched along the
// rows by 1 / sin(colatitude). Most stars are a point of at most a texel or
// two across, peaking at `brightness`.
void addFaintStar(Image& sky, const SphereGrid& grid, Vec3 centre, double brightness, Rgb tint)
{
    double sigma = 0.6 * kPi / grid.height();
    grid.forEachNear(centre, 3 * sigma, [&](int x, int y, double angle) {
        double a = angle / sigma;
        Rgb add = tint * float(brightness * std::exp(-0.5 * a * a));
        float* p = sky.pixel(x, y);
        p[0] += add.r;
        p[1] += add.g;
        p[2] += add.b;
    });
}

// The brightest stars must stay bright where the map is loaded at half its
// width (the smallest detail level), whose filter spreads each texel over its
// neighbours: such a star sits where four texels meet, on a corner shared
// with the half-size map's texel centre, and lights those four fully and the
// ring around them nearly as much; a faint halo, as in any photograph of the
// sky, surrounds it.
void addBrightStar(Image& sky, const SphereGrid& grid, Vec3 direction, double brightness, Rgb tint)
{
    double u, v;
    sphereTexCoords(direction, u, v);
    // Texel k of the map covers [k, k + 1): the corner between 2i and 2i + 1.
    double x = 2 * std::floor(u * grid.width() / 2) + 1, y = 2 * std::floor(v * grid.height() / 2) + 1;
    Vec3 centre = spherePoint(x / grid.width(), y / grid.height());
    double sigma = 0.9 * kPi / grid.height();
    double amplitude = 4.2 + 0.1 * std::min(brightness, 4.0);
    double texel = kPi / grid.height();
    grid.forEachNear(centre, 6 * sigma, [&](int tx, int ty, double angle) {
        double a = angle / sigma;
        double core = std::min(1.0, amplitude * std::exp(-0.5 * a * a));
        double halo = 0.012 * std::min(brightness, 4.0) * std::exp(-a / 2);
        Rgb add = tint * float(core + halo);
        // Only the four middle texels reach full light, wherever the star
        // lies: the ring around them stays a little below it.
        float ceiling = angle < texel ? 1.0f : 0.95f;
        float* p = sky.pixel(tx, ty);
        p[0] = std::max(p[0], std::min(ceiling, p[0] + add.r));
        p[1] = std::max(p[1], std::min(ceiling, p[1] + add.g));
        p[2] = std::max(p[2], std::min(ceiling, p[2] + add.b));
    });
}

// Brightness at the peak: a few bright stars and many more faint ones. Three
// in four come from a faint population (the unresolved crowd), the rest from
// a steep law in which each halving of brightness is four times as common, so
// stars at a fifth of full light outnumber the full ones about twenty-five-fold.
double starBrightness(Rng& rng)
{
    double u = rng.uniform();
    if (u < 0.75) return std::min(0.25, 0.012 * std::pow(rng.uniform(), -0.8));
    return 0.112 * std::pow(std::max(rng.uniform(), 1e-9), -0.5);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) fail("usage: qm_star_sky OUTPUT_DIR");
    std::string out = argv[1];
    SphereGrid grid(4096, 2048);
    Image sky(grid.width(), grid.height(), 3);
    parallelFor(grid.height(), [&](int y) {
        for (int x = 0; x < grid.width(); ++x) {
            Vec3 p = grid.point(x, y);
            double band;
            Rgb glow = galaxyGlow(p, band);
            // Unresolved stars give the band a fine grain.
            double grain = std::pow(std::max(0.0, noise3(p * 900, 121) + 0.2), 3.0) * band * 0.35;
            sky.setRgb(x, y, glow + Rgb{0.004f, 0.005f, 0.008f} + Rgb{1.0f, 0.95f, 0.9f} * float(grain));
        }
    });
    Rng rng(0x5EED0400);
    struct BrightStar {
        Vec3 direction;
        double brightness;
        Rgb tint;
    };
    std::vector<BrightStar> bright;
    for (int i = 0; i < 80000; ++i) {
        double z = rng.range(-1, 1), a = rng.range(0, 2 * kPi), s = std::sqrt(1 - z * z);
        Vec3 p{s * std::cos(a), z, s * std::sin(a)};
        double band = std::exp(-std::pow(std::asin(std::clamp(dot(p, kGalacticPole), -1.0, 1.0)) / 0.25, 2));
        // Stars crowd towards the band: keep fewer of those far from it.
        if (rng.uniform() > 0.35 + 0.65 * band) continue;
        double brightness = starBrightness(rng);
        double tint = rng.uniform();
        if (brightness <= 1) {
            // Below the bright ones, which alone reach full light.
            addFaintStar(sky, grid, p, 0.85 * brightness, starTint(tint));
        } else {
            bright.push_back({p, brightness, starTint(0.45 + 0.1 * tint)});
        }
    }
    // The bright ones last: they clip at full light.
    for (const BrightStar& star : bright) addBrightStar(sky, grid, star.direction, star.brightness, star.tint);
    writeFile(out + "/star_sky.dds", dxt5DdsFile(sky, false));
    return 0;
}
