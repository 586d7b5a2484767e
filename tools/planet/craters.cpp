#include "craters.h"

#include "shaping.h"
#include "noise.h"
#include "rng.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Crater {
    Vec3 centre;
    double radius;     // radians
    double freshness;  // 0 worn almost flat .. 1 fresh
    double dunes;      // darkness of the dune field on its floor
    double streak;     // darkness (> 0) or brightness (< 0) of its wind streak
};

// The height profile at r = distance / radius, in units of the crater's depth.
double craterProfile(double r, double radiusKm, double freshness)
{
    // Small craters are simple bowls; large ones have flat floors and central
    // peaks and are relatively shallower.
    double complexity = smoothstep(8.0, 30.0, radiusKm);
    double rimHeight = 0.12 + 0.16 * freshness;
    // Worn craters are filled in and their rims slumped outwards.
    double rimWidth = 0.25 + 0.5 * (1 - freshness);
    double h;
    if (r < 1) {
        double bowl = -1 + (1 + rimHeight) * std::pow(r, 2.0 - freshness * 0.5);
        double floorRadius = 0.6 * complexity;
        double flat = -0.8 + (0.8 + rimHeight) * smoothstep(floorRadius, 1.0, r);
        h = bowl + (flat - bowl) * complexity;
        h += complexity * freshness * 0.4 * std::exp(-std::pow(r / 0.13, 2));
        h = std::max(h, -1.0 + (1 - freshness) * 0.6);  // infilled floors
    } else {
        // The ejecta blanket thins away from the rim.
        h = rimHeight * std::exp(-(r - 1) / rimWidth) * smoothstep(3.0, 1.0, r);
    }
    return h * (0.2 + 0.8 * freshness);
}

std::vector<Crater> craterPopulation(uint64_t seed, double smallestRadius)
{
    Rng rng(seed);
    std::vector<Crater> craters;
    // Cumulative counts follow N(> r) ~ r^-2 from the smallest the maps can
    // show up to radii of about 250 km, with 500 craters wider than 50 km.
    const double largest = 250.0 / kPlanetRadius, fifty = 50.0 / kPlanetRadius;
    const int count = int(500 * std::pow(smallestRadius / fifty, -2.0));
    for (int i = 0; i < count; ++i) {
        double z = rng.range(-1, 1), a = rng.range(0, 2 * kPi), s = std::sqrt(1 - z * z);
        Crater crater;
        crater.centre = {s * std::cos(a), z, s * std::sin(a)};
        // Inverse of the power law between the two radii.
        double t = rng.uniform();
        crater.radius = smallestRadius / std::sqrt(1 - t * (1 - std::pow(smallestRadius / largest, 2)));
        crater.freshness = std::pow(rng.uniform(), 1.8);
        crater.dunes = rng.uniform() < 0.5 ? rng.range(0.2, 0.6) : 0.0;
        crater.streak = rng.uniform() < 0.25 ? rng.range(-0.5, 0.8) : 0.0;
        // The northern plains were resurfaced: most of their craters are gone.
        double highland = smoothstep(0.45, -0.1, crater.centre.y + 0.15 * fbm3(crater.centre * 1.3, 4, 0.5f, 1));
        if (rng.uniform() > 0.25 + 0.75 * highland) continue;
        craters.push_back(crater);
    }
    return craters;
}

// The prevailing wind at p: from the north-east, turning with latitude.
Vec3 windAt(Vec3 p)
{
    Vec3 east = normalize(cross(Vec3{0, 1, 0}, p));
    Vec3 north = cross(p, east);
    double turn = p.y > 0 ? 1.0 : -1.0;
    return normalize(east * -0.8 + north * (-0.6 * turn));
}

void stampCrater(PlanetLayers& layers, const Crater& crater)
{
    const SphereGrid& grid = layers.grid;
    double radiusKm = crater.radius * kPlanetRadius;
    // Bowls are a fifth as deep as they are wide; large craters only a few km.
    double depth = std::min(0.4 * radiusKm, 1.3 * std::pow(radiusKm, 0.42));
    double outline = 3.0 / crater.radius;
    Vec3 wind = windAt(crater.centre);
    // Dunes pile up on the downwind side of the floor.
    Vec3 dunes = normalize(crater.centre + wind * (crater.radius * 0.35));
    double reach = crater.streak != 0 ? 6.0 : 3.0;
    grid.forEachNear(crater.centre, crater.radius * reach, [&](int x, int y, double angle) {
        Vec3 p = grid.point(x, y);
        size_t i = grid.index(x, y);
        double r = angle / crater.radius * (1 + 0.07 * noise3(p * outline, 81));
        if (r < 3) layers.height[i] += float(depth * craterProfile(r, radiusKm, crater.freshness));
        if (crater.dunes > 0) {
            double d = length(p - dunes) / crater.radius;
            layers.dark[i] = std::max(layers.dark[i], float(crater.dunes * smoothstep(0.55, 0.15, d)));
        }
        if (crater.streak != 0) {
            Vec3 offset = (p - crater.centre) * (1.0 / crater.radius);
            double along = dot(offset, wind), across = length(offset - wind * along);
            double tail = smoothstep(0.8, 1.4, along) * std::exp(-along / 2.5)
                          * std::exp(-std::pow(across / (0.7 + 0.12 * along), 2));
            if (crater.streak > 0) {
                layers.dark[i] = std::max(layers.dark[i], float(crater.streak * tail));
            } else {
                layers.dust[i] = std::max(layers.dust[i], float(-crater.streak * tail));
            }
        }
    });
}

}  // namespace

void addCraters(PlanetLayers& layers, uint64_t seed)
{
    double texel = kPi / layers.grid.height();
    for (const Crater& crater : craterPopulation(seed, 1.6 * texel)) stampCrater(layers, crater);
}
