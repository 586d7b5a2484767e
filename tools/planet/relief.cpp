#include "relief.h"

#include "shaping.h"
#include "noise.h"
#include "parallel.h"
#include "rng.h"

#include <algorithm>
#include <cmath>

namespace {

// A local frame around a feature's centre, for azimuths on the surface.
struct Frame {
    Vec3 centre, east, north;
    explicit Frame(Vec3 c) : centre(c)
    {
        Vec3 pole{0, 1, 0};
        east = normalize(cross(pole, c));
        if (length(cross(pole, c)) < 1e-6) east = {1, 0, 0};
        north = cross(c, east);
    }
    double azimuth(Vec3 p) const { return std::atan2(dot(p, north), dot(p, east)); }
};

struct Volcano {
    double u, v;
    double radius;   // radians
    double height;   // km at the summit
    double caldera;  // caldera radius as a fraction of the radius
    double scarp;    // km of cliff around the base (0: the shield fades out)
};

// The great shield in the north-west of the rise, the row of three on its
// crest, a broad low shield to the north, and the lone province far east.
const Volcano kVolcanoes[] = {
    {0.140, 0.390, 0.130, 12.0, 0.06, 2.0},
    {0.192, 0.548, 0.072, 5.5, 0.07, 0.0},
    {0.207, 0.500, 0.066, 5.0, 0.06, 0.0},
    {0.222, 0.452, 0.074, 6.0, 0.06, 0.0},
    {0.196, 0.265, 0.190, 5.0, 0.05, 0.0},
    {0.895, 0.355, 0.065, 10.0, 0.07, 0.0},
    {0.915, 0.405, 0.030, 5.0, 0.10, 0.0},
};

struct Basin {
    double u, v;
    double radius;  // radians, to the crest of the rim
    double depth;   // km below the surroundings
    double dust;    // how much bright dust fills the floor
};

const Basin kBasins[] = {
    {0.700, 0.735, 0.300, 7.0, 0.8},   // the deep southern basin with its bright floor
    {0.380, 0.780, 0.150, 4.5, 0.3},
    {0.735, 0.425, 0.160, 3.5, 0.1},   // on the edge of the northern plains
    {0.540, 0.640, 0.075, 2.5, 0.0},
    {0.060, 0.690, 0.090, 2.5, 0.0},
};

// The canyon system: chains of points from the maze of troughs at the rise's
// eastern flank to the chaotic ground at its end, with their width (radians)
// and depth (km): a long southern trough, a wide central one and a northern
// one beside it, and outflow channels running from the ends into the plains.
struct CanyonPoint {
    double u, v, width, depth;
};

const CanyonPoint kSouthernTrough[] = {
    {0.262, 0.540, 0.016, 5.0}, {0.290, 0.552, 0.026, 6.5}, {0.320, 0.560, 0.035, 7.5},
    {0.350, 0.562, 0.032, 7.5}, {0.380, 0.566, 0.026, 6.5}, {0.400, 0.570, 0.032, 5.5},
    {0.420, 0.562, 0.048, 4.5}, {0.440, 0.548, 0.064, 3.0},
};
const CanyonPoint kCentralTrough[] = {
    {0.300, 0.540, 0.019, 5.0}, {0.320, 0.538, 0.045, 7.0}, {0.345, 0.541, 0.048, 7.5}, {0.365, 0.550, 0.022, 6.0},
};
const CanyonPoint kNorthernTrough[] = {
    {0.305, 0.522, 0.014, 4.5}, {0.330, 0.517, 0.027, 6.0}, {0.350, 0.522, 0.018, 5.0},
};
const CanyonPoint kLoneTrough[] = {{0.287, 0.509, 0.010, 4.0}, {0.303, 0.506, 0.013, 4.0}};
const CanyonPoint kEasternOutflow[] = {
    {0.440, 0.548, 0.045, 2.2}, {0.448, 0.500, 0.050, 2.0}, {0.455, 0.450, 0.058, 1.8},
    {0.466, 0.400, 0.062, 1.5}, {0.482, 0.350, 0.070, 1.1}, {0.500, 0.310, 0.075, 0.6},
};
const CanyonPoint kNorthernOutflow[] = {
    {0.335, 0.518, 0.018, 2.0}, {0.330, 0.460, 0.025, 1.9}, {0.350, 0.400, 0.032, 1.5}, {0.390, 0.360, 0.045, 0.9},
};

// Distance in radians from p to the chain, and the interpolated width and
// depth at the nearest point.
void nearestOnChain(const CanyonPoint* chain, size_t count, Vec3 p, double& distance, double& width, double& depth)
{
    distance = 10;
    for (size_t i = 0; i + 1 < count; ++i) {
        Vec3 a = spherePoint(chain[i].u, chain[i].v), b = spherePoint(chain[i + 1].u, chain[i + 1].v);
        Vec3 ab = b - a;
        double t = std::clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0);
        double d = length(p - normalize(lerp(a, b, t)));
        if (d < distance) {
            distance = d;
            width = chain[i].width + (chain[i + 1].width - chain[i].width) * t;
            depth = chain[i].depth + (chain[i + 1].depth - chain[i].depth) * t;
        }
    }
}

void addVolcano(PlanetLayers& layers, const Volcano& volcano)
{
    Vec3 centre = spherePoint(volcano.u, volcano.v);
    Frame frame(centre);
    double radiusKm = volcano.radius * kPlanetRadius;
    layers.grid.forEachNear(centre, volcano.radius * 1.45, [&](int x, int y, double angle) {
        Vec3 p = layers.grid.point(x, y);
        double az = frame.azimuth(p);
        Vec3 around{std::cos(az), std::sin(az), 0};
        // The outline is lobate where flows ran farther in some directions.
        double lobes = 0.08 * fbm3(around * 2.5 + Vec3{0, 0, volcano.u * 40}, 3, 0.5f, 45);
        double r = angle / volcano.radius * (1 - lobes);
        // Lava flows: long tongues running down the flanks, stacked in
        // overlapping lobes; a texture of the surface, not of the dome's shape.
        Vec3 radial{around.x * 18, around.y * 18, r * radiusKm / 120};
        double flows = ridged3(radial + p * 12, 4, 0.55f, 41) - 0.45;
        // A broad, gently convex shield: flat around the summit, steepest on
        // the lower flanks, merging into the plains at its foot.
        double shield = std::pow(std::max(0.0, 1 - r * r), 1.8);
        double h = volcano.height * shield + 0.35 * flows * smoothstep(1.05, 0.2, r) * smoothstep(0.0, 0.15, r);
        // A small summit caldera: nested collapse pits with steep walls.
        double c = volcano.caldera;
        double pit = (1 - smoothstep(c * 0.8, c, r)) + 0.5 * (1 - smoothstep(c * 0.35, c * 0.45, r * (1 + lobes)));
        h -= volcano.height * 0.08 * std::min(1.0, pit);
        if (volcano.scarp > 0) {
            // A broken cliff around the base, high in places, slumped in
            // others, with ridged debris fanning out beyond it.
            double cliff = 1 - smoothstep(0.84, 0.95, r + 0.09 * fbm3(p * 25, 4, 0.55f, 47));
            double broken = 0.5 + 0.5 * smoothstep(-0.3, 0.3, fbm3(around * 3, 3, 0.5f, 49));
            h += volcano.scarp * broken * cliff * smoothstep(0.2, 0.7, r);
            h += 0.8 * smoothstep(1.4, 1.0, r) * smoothstep(0.92, 1.05, r) * ridged3(p * 60, 3, 0.5f, 43);
        }
        size_t i = layers.grid.index(x, y);
        layers.height[i] += float(h);
        // Fresh lava darker than the dust around, with a dusty summit.
        double flank = smoothstep(1.25, 0.6, r);
        layers.dust[i] = std::max(layers.dust[i], float(0.3 * smoothstep(0.5, 0.0, r)));
        layers.dark[i] = std::max(layers.dark[i], float(flank * (0.18 + 0.08 * smoothstep(0.0, 0.4, flows))));
        layers.young[i] = std::max(layers.young[i], float(smoothstep(1.4, 0.8, r)));
    });
}

void addBasin(PlanetLayers& layers, const Basin& basin)
{
    Vec3 centre = spherePoint(basin.u, basin.v);
    layers.grid.forEachNear(centre, basin.radius * 1.8, [&](int x, int y, double angle) {
        Vec3 p = layers.grid.point(x, y);
        double wobble = 0.06 * fbm3(p * 9, 3, 0.5f, 51);
        double r = angle / basin.radius + wobble;
        double floor = -basin.depth * (1 - smoothstep(0.55, 0.98, r));
        double rim = basin.depth * 0.35 * std::exp(-std::pow((r - 1.0) / 0.18, 2));
        // Massifs of the rim: ridged mountains that fade outwards.
        double massifs = basin.depth * 0.35 * smoothstep(1.6, 1.0, r) * smoothstep(0.75, 0.95, r)
                         * ridged3(p * 35, 4, 0.5f, 53);
        size_t i = layers.grid.index(x, y);
        layers.height[i] += float(floor + rim + massifs);
        layers.dust[i] = std::max(layers.dust[i], float(basin.dust * (1 - smoothstep(0.5, 0.9, r))));
    });
}

// Trench of the chain: flat floor and steep walls, scalloped by side canyons
// and landslides; channels are shallow and braided instead.
void addTrench(PlanetLayers& layers, const CanyonPoint* chain, size_t count, bool channel)
{
    double widest = 0;
    for (size_t i = 0; i < count; ++i) widest = std::max(widest, chain[i].width);
    double reach = widest * 2.0;
    double scale = 1.0 / widest;
    for (size_t s = 0; s + 1 < count; ++s) {
        Vec3 a = spherePoint(chain[s].u, chain[s].v), b = spherePoint(chain[s + 1].u, chain[s + 1].v);
        double half = std::acos(std::clamp(dot(a, b), -1.0, 1.0)) / 2;
        layers.grid.forEachNear(normalize(a + b), half + reach, [&](int x, int y, double) {
            Vec3 p = layers.grid.point(x, y);
            // Ragged walls: the distance is measured from a warped point.
            Vec3 warp{fbm3(p * (scale * 1.2), 4, 0.55f, 61), fbm3(p * (scale * 1.2), 4, 0.55f, 62),
                      fbm3(p * (scale * 1.2), 4, 0.55f, 63)};
            Vec3 q = normalize(p + warp * (widest * (channel ? 0.5 : 0.45)));
            double distance = 10, width = 1, depth = 0;
            nearestOnChain(chain, count, q, distance, width, depth);
            // Only the segment nearest to the texel writes it, so overlapping
            // footprints of neighbouring segments do not count twice.
            Vec3 ab = b - a;
            double t = std::clamp(dot(q - a, ab) / dot(ab, ab), 0.0, 1.0);
            if (length(q - normalize(lerp(a, b, t))) > distance + 1e-12) return;
            double d = distance / width;
            double profile = channel ? 1 - smoothstep(0.55, 0.95, d) : 1 - smoothstep(0.5, 1.0, d);
            if (profile <= 0) return;
            // Canyon walls step down in layers: resistant beds stand as
            // cliffs with talus slopes between them.
            if (!channel) {
                const double beds = 4;
                double k = std::floor(profile * beds), f = profile * beds - k;
                profile = std::min(1.0, (k + smoothstep(0.25, 0.75, f)) / beds);
            }
            // Channels are scoured into braided threads around streamlined
            // islands; canyon floors carry landslides and mesas.
            double relief = channel ? 0.55 * ridged3(p * (scale * 3), 3, 0.5f, 65)
                                    : 0.3 * ridged3(p * (scale * 4), 3, 0.5f, 67);
            size_t i = layers.grid.index(x, y);
            layers.height[i] -= float(depth * profile * (1 - relief));
            layers.floor[i] = std::max(layers.floor[i], float(profile * (channel ? 0.5 : 1.0)));
            // Dark sand gathered in dune fields on the canyon floors.
            if (!channel) {
                double dunes = smoothstep(0.0, 0.35, fbm3(p * (scale * 2), 4, 0.55f, 69)) * smoothstep(0.75, 1.0, profile);
                layers.dark[i] = std::max(layers.dark[i], float(0.55 * dunes));
            }
        });
    }
}

// Short side canyons branching off both walls of a trough: theatre-headed
// tributaries cut back into the plateau, narrowing towards their heads.
void addSideCanyons(PlanetLayers& layers, const CanyonPoint* chain, size_t count, uint64_t seed)
{
    Rng rng(seed);
    for (size_t s = 0; s + 1 < count; ++s) {
        for (int k = 0; k < 2; ++k) {
            double t = rng.uniform(), side = rng.uniform() < 0.5 ? -1 : 1;
            double width = chain[s].width + (chain[s + 1].width - chain[s].width) * t;
            double depth = chain[s].depth + (chain[s + 1].depth - chain[s].depth) * t;
            double length = width * rng.range(0.7, 1.4), slant = rng.range(-0.5, 0.5) * length;
            // From just inside the wall outwards, so the branch does not cut
            // the floor a second time. Radians to map units near the
            // equator: v spans pi, u spans 2 pi.
            double u = chain[s].u + (chain[s + 1].u - chain[s].u) * t;
            double v = chain[s].v + (chain[s + 1].v - chain[s].v) * t + side * width * 0.7 / kPi;
            CanyonPoint branch[] = {
                {u, v, width * 0.45, depth * 0.6},
                {u + slant / (2 * kPi), v + side * length / kPi, width * 0.25, depth * 0.2},
            };
            addTrench(layers, branch, 2, false);
        }
    }
}

// A maze of intersecting troughs along the zero lines of a noise field, faded
// out around `centre`.
void addMaze(PlanetLayers& layers, Vec3 centre, double radius, double depth)
{
    layers.grid.forEachNear(centre, radius, [&](int x, int y, double angle) {
        Vec3 p = layers.grid.point(x, y);
        double fade = smoothstep(radius, radius * 0.5, angle);
        double n = std::fabs(noise3(p * 24, 71)) + 0.3 * std::fabs(noise3(p * 60, 73));
        double trough = (1 - smoothstep(0.08, 0.2, n)) * fade;
        size_t i = layers.grid.index(x, y);
        layers.height[i] -= float(depth * trough);
        layers.floor[i] = std::max(layers.floor[i], float(trough * 0.7));
    });
}

// Chaotic ground: the surface broken into jumbled, sunken blocks.
void addChaos(PlanetLayers& layers, Vec3 centre, double radius)
{
    layers.grid.forEachNear(centre, radius, [&](int x, int y, double angle) {
        Vec3 p = layers.grid.point(x, y);
        double fade = smoothstep(radius, radius * 0.4, angle + 0.01 * fbm3(p * 60, 3, 0.5f, 75));
        double blocks = ridged3(p * 160, 3, 0.5f, 77);
        size_t i = layers.grid.index(x, y);
        layers.height[i] -= float(fade * (2.5 - 1.5 * blocks));
        layers.floor[i] = std::max(layers.floor[i], float(fade * 0.5));
    });
}

}  // namespace

void addLandforms(PlanetLayers& layers)
{
    const SphereGrid& grid = layers.grid;
    Vec3 rise = spherePoint(0.215, 0.50);
    parallelFor(grid.height(), [&](int y) {
        for (int x = 0; x < grid.width(); ++x) {
            Vec3 p = grid.point(x, y);
            // Highlands south of a wandering boundary, plains north of it;
            // the boundary dips south around the volcanic rise.
            double boundary = 0.25 + 0.7 * fbm3(p * 0.7, 3, 0.5f, 1) + 0.06 * fbm3(p * 5, 3, 0.5f, 2)
                              - 0.25 * std::exp(-std::pow(length(p - rise) / 0.7, 2));
            double highland = smoothstep(-0.15, 0.15, boundary - p.y);
            double h = -3.5 + 5.0 * highland;
            // Knobby, fretted ground along the boundary scarp.
            h += 0.7 * std::exp(-std::pow((boundary - p.y) / 0.08, 2)) * ridged3(p * 45, 3, 0.5f, 9);
            // The volcanic rise: a broad dome of the crust.
            double riseShape = std::exp(-std::pow(length(p - rise) / 0.5, 2));
            h += 6.0 * riseShape;
            layers.young[grid.index(x, y)] = float(smoothstep(0.35, 0.75, riseShape));
            // Ground texture: rugged old highlands, smoother plains.
            double rugged = 0.25 + 0.75 * highland;
            h += rugged * (1.3 * fbm3(p * 6, 5, 0.5f, 3) + 0.6 * ridged3(p * 25, 4, 0.5f, 5) - 0.3);
            h += rugged * 0.9 * (ridged3(p * 70, 4, 0.5f, 8) - 0.3);
            h += 0.35 * fbm3(p * 90, 4, 0.55f, 7);
            layers.height[grid.index(x, y)] = float(h);
        }
    });
    for (const Basin& basin : kBasins) addBasin(layers, basin);
    for (const Volcano& volcano : kVolcanoes) addVolcano(layers, volcano);
    addTrench(layers, kSouthernTrough, std::size(kSouthernTrough), false);
    addTrench(layers, kCentralTrough, std::size(kCentralTrough), false);
    addTrench(layers, kNorthernTrough, std::size(kNorthernTrough), false);
    addTrench(layers, kLoneTrough, std::size(kLoneTrough), false);
    addSideCanyons(layers, kSouthernTrough, std::size(kSouthernTrough), 0x5EED0411);
    addSideCanyons(layers, kCentralTrough, std::size(kCentralTrough), 0x5EED0412);
    addTrench(layers, kEasternOutflow, std::size(kEasternOutflow), true);
    addTrench(layers, kNorthernOutflow, std::size(kNorthernOutflow), true);
    addMaze(layers, spherePoint(0.245, 0.535), 0.075, 4.0);
    addChaos(layers, spherePoint(0.445, 0.550), 0.05);
}
