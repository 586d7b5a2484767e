#include "tools/planet/basins.h"

#include "tools/lib/noise.h"
#include "tools/lib/shaping.h"
#include "tools/planet/noise_seeds.h"
#include "tools/planet/terrain.h"

#include <algorithm>
#include <cmath>

namespace {

struct Basin {
    const char* name;
    double lat, lon;
    double rimKm;     // radius to the crest of the main ring
    double floorKm;   // elevation of the floor
    double floorShare;// radius of the flat floor as a share of the rim's
    double massifsKm; // height of the ring of rugged massifs
    double dust;      // bright dust on the floor
    double rimDark;   // dark rock and sand between the massifs of the rim, in places
};

const Basin kBasins[] = {
    // The rims of Hellas (Hellespontus Montes on the west) and Argyre
    // (Nereidum Montes on the north, Charitum Montes on the south) are rough
    // massifs, darker than the bright floors in places.
    {"Hellas", -42.4, 70.5, 1150, -7.2, 0.55, 2.4, 0.9, 0.5},
    {"Argyre", -49.7, 316.0, 900, -3.3, 0.45, 2.6, 0.6, 0.5},
    {"Isidis", 12.9, 87.0, 750, -3.9, 0.6, 1.2, 0.35, 0.2},
    {"Utopia", 49.7, 118.0, 1600, -5.0, 0.5, 0.0, 0.0, 0.0},
};

void addBasin(PlanetLayers& layers, const Basin& b)
{
    Vec3 centre = areoPoint(b.lat, b.lon);
    double radius = kmToAngle(b.rimKm);
    layers.grid.forEachNear(centre, radius * 1.6, [&](int x, int y, double angle) {
        Vec3 p = layers.grid.point(x, y);
        double r = angle / radius + 0.05 * fbm3(p * 8, 3, 0.5f, BasinSeeds::outline);
        size_t i = layers.grid.index(x, y);
        // The floor lies at its own level whatever the ground around it: the
        // ground is drawn down towards it, its texture softened by fill.
        double fill = 1 - smoothstep(b.floorShare, 0.98, r);
        double h = layers.height[i];
        double texture = h - regionalHeight(p);
        h += (b.floorKm + 0.3 * texture - h) * fill;
        // Massifs of the rings: rugged mountains that fade outwards.
        double ring = std::exp(-std::pow((r - 1.0) / 0.12, 2)) + 0.5 * std::exp(-std::pow((r - 1.35) / 0.08, 2));
        double massifs = ridged3(p * 30, 4, 0.5f, BasinSeeds::massifs);
        // Broken into blocks of uneven height along the ring, not an even
        // wall: some stretches stand high, some are low gaps.
        double blocks = smoothstep(-0.4, 0.4, fbm3(p * 6, 3, 0.5f, BasinSeeds::massifs));
        h += b.massifsKm * ring * (0.15 + 0.85 * massifs) * (0.4 + 0.9 * blocks);
        layers.height[i] = float(h);
        double patches = smoothstep(-0.1, 0.45, fbm3(p * 14, 3, 0.5f, BasinSeeds::outline));
        layers.dark[i] = std::max(layers.dark[i], float(b.rimDark * std::min(1.0, ring) * patches * (0.5 + 0.5 * massifs)));
        layers.dust[i] = std::max(layers.dust[i], float(b.dust * (1 - smoothstep(b.floorShare * 0.8, 0.95, r))));
    });
}

}  // namespace

void addBasins(PlanetLayers& layers)
{
    for (const Basin& b : kBasins) addBasin(layers, b);
}

std::vector<Landmark> basinLandmarks()
{
    std::vector<Landmark> out;
    for (const Basin& b : kBasins) out.push_back({b.name, b.lat, b.lon});
    return out;
}
