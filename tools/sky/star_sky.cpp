// Writes the star map of the whole sky (DXT5 DDS, one level, opaque):
// equirectangular like the sky sphere's texture coordinates, a soft band of
// the galaxy across its middle with dust lanes and a brighter core, and stars
// of many brightnesses and tints, more of them along the band.
//
//   qm_star_sky OUTPUT_DIR
#include "byte_writer.h"
#include "dds_file.h"
#include "noise.h"
#include "parallel.h"
#include "rng.h"
#include "shaping.h"
#include "sphere_grid.h"

#include <cmath>
#include <string>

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

// A star as a small round spot on the sphere: its footprint on the map is
// stretched along the rows by 1 / sin(colatitude).
void addStar(Image& sky, const SphereGrid& grid, Vec3 centre, double brightness, Rgb tint)
{
    double texel = kPi / grid.height();
    double sigma = texel * (0.55 + 0.5 * std::min(1.0, brightness));
    double reach = sigma * (brightness > 1.5 ? 6.0 : 3.0);
    grid.forEachNear(centre, reach, [&](int x, int y, double angle) {
        double a = angle / sigma;
        double core = brightness * std::exp(-0.5 * a * a);
        // Bright stars get a faint halo, as in any photograph of the sky.
        double halo = brightness > 1.5 ? 0.02 * brightness * std::exp(-angle / (sigma * 1.8)) : 0.0;
        float* p = sky.pixel(x, y);
        Rgb add = tint * float(core + halo);
        p[0] += add.r;
        p[1] += add.g;
        p[2] += add.b;
    });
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
    for (int i = 0; i < 80000; ++i) {
        double z = rng.range(-1, 1), a = rng.range(0, 2 * kPi), s = std::sqrt(1 - z * z);
        Vec3 p{s * std::cos(a), z, s * std::sin(a)};
        double band = std::exp(-std::pow(std::asin(std::clamp(dot(p, kGalacticPole), -1.0, 1.0)) / 0.25, 2));
        // Stars crowd towards the band: keep fewer of those far from it.
        if (rng.uniform() > 0.35 + 0.65 * band) continue;
        // Magnitudes: each step brighter is about three times rarer.
        double brightness = 0.025 * std::pow(rng.uniform(), -1.2);
        addStar(sky, grid, p, std::min(brightness, 6.0), starTint(rng.uniform()));
    }
    writeFile(out + "/star_sky.dds", dxt5DdsFile(sky, false));
    return 0;
}
