#include "canyons.h"

#include "noise.h"
#include "shaping.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

struct Node {
    double lat, lon;
    double halfWidthKm;
    double floorKm;  // troughs: elevation of the floor; channels: depth below the ground
};

struct Chain {
    const char* name;  // empty: drawn but not labelled
    double labelLat, labelLon;
    bool channel;
    std::vector<Node> nodes;
};

// The troughs from west to east, and the channels from their sources north.
const Chain kChains[] = {
    {"Valles Marineris", -13.9, 300.8, false,
     {{-6.5, 262.0, 20, 1.5}, {-7.3, 268.0, 40, 0.0}, {-8.0, 274.0, 45, -2.0}, {-9.5, 281.0, 60, -3.5},
      {-10.5, 287.5, 110, -5.0}, {-12.2, 292.5, 70, -5.3}, {-13.4, 298.6, 50, -5.5}, {-13.2, 305.0, 50, -5.0},
      {-12.0, 310.5, 65, -4.5}, {-11.5, 316.0, 80, -4.0}, {-10.5, 321.0, 60, -3.6}}},
    {"", 0, 0, false, {{-3.5, 268.0, 18, 0.5}, {-4.6, 275.5, 30, -1.5}, {-5.2, 282.0, 30, -2.5}}},  // Tithonium
    {"", 0, 0, false, {{-6.0, 283.5, 60, -3.0}, {-6.6, 289.2, 110, -3.5}, {-8.5, 292.0, 50, -4.0}}},  // Candor
    {"", 0, 0, false, {{-4.0, 284.0, 30, -2.5}, {-4.0, 287.5, 55, -3.5}, {-5.0, 291.5, 40, -3.5}}},  // Ophir
    {"", 0, 0, false, {{-0.8, 281.5, 25, -2.0}, {-1.0, 284.0, 45, -2.5}, {-1.2, 286.5, 20, -1.5}}},  // Hebes
    {"", 0, 0, false, {{-10.5, 309.0, 35, -4.0}, {-8.0, 312.0, 55, -3.8}, {-7.0, 314.5, 40, -3.5}}},  // Ganges
    {"", 0, 0, false, {{-4.0, 296.5, 45, -3.0}, {-2.0, 297.0, 30, -2.5}}},                           // Juventae
    {"", 0, 0, false, {{-1.0, 280.5, 30, -1.0}, {3.0, 280.0, 30, -1.0}}},                             // Echus
    {"Kasei Valles", 24.6, 294.5, true,
     {{3.0, 280.0, 60, 1.2}, {12.0, 283.0, 90, 1.6}, {20.0, 286.0, 120, 1.8}, {24.0, 293.0, 140, 1.6},
      {26.0, 302.0, 130, 1.2}, {26.5, 310.0, 110, 0.7}}},
    {"", 0, 0, true, {{-2.0, 297.0, 35, 1.0}, {6.0, 301.5, 50, 1.0}, {14.0, 302.5, 55, 0.9}, {18.5, 308.0, 60, 0.6}}},  // Maja
    {"", 0, 0, true, {{-0.5, 315.5, 25, 1.0}, {8.0, 316.0, 30, 1.0}, {15.0, 318.0, 40, 0.6}}},  // Shalbatana
    {"", 0, 0, true, {{1.0, 324.5, 80, 1.2}, {9.0, 321.5, 90, 1.2}, {18.0, 322.0, 90, 0.8}}},   // Simud
    {"", 0, 0, true, {{3.0, 332.0, 60, 1.2}, {11.0, 329.5, 70, 1.1}, {19.0, 326.5, 70, 0.7}}},  // Tiu
    {"Ares Vallis", 10.3, 334.4, true,
     {{-2.0, 342.0, 50, 1.2}, {4.0, 340.5, 45, 1.2}, {10.0, 336.0, 45, 1.1}, {16.0, 331.0, 55, 0.8},
      {20.0, 327.0, 60, 0.5}}},
};

struct Patch {
    double lat, lon, radiusKm;
};
// Noctis Labyrinthus on the crest of the rise.
const Patch kLabyrinth{-6.9, 257.6, 330};
// Where the ground collapsed into jumbled blocks at the heads of the channels.
const Patch kChaos[] = {
    {-4.4, 332.6, 190}, {0.9, 324.6, 170}, {-2.0, 342.4, 230}, {2.6, 338.8, 120},
    {-9.6, 338.4, 120}, {-15.0, 317.0, 150}, {3.0, 333.0, 110}, {-0.5, 315.5, 60},
};

struct Hit {
    double distance = 10;  // radians to the chain's centre line
    double along = 0;      // radians along the chain from its start
    double side = 0;       // which side of the line: sign of the cross product
    double halfWidth = 1;  // radians
    double value = 0;      // floor or depth, interpolated
    Vec3 direction;        // of the nearest segment
};

Hit nearest(const std::vector<Vec3>& points, const std::vector<Node>& nodes, Vec3 p)
{
    Hit hit;
    double start = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vec3 a = points[i], b = points[i + 1], ab = b - a;
        double t = std::clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0);
        Vec3 q = normalize(lerp(a, b, t));
        double d = length(p - q), seg = length(ab);
        if (d < hit.distance) {
            hit.distance = d;
            hit.along = start + seg * t;
            hit.side = dot(cross(ab, p - q), p) > 0 ? 1 : -1;
            hit.halfWidth = kmToAngle(nodes[i].halfWidthKm + (nodes[i + 1].halfWidthKm - nodes[i].halfWidthKm) * t);
            hit.value = nodes[i].floorKm + (nodes[i + 1].floorKm - nodes[i].floorKm) * t;
            hit.direction = normalize(ab);
        }
        start += seg;
    }
    return hit;
}

// Calls body(i, p, hit) once for every texel near the chain, the distance
// measured from p moved by warp(p, widest) so the outline is ragged.
template <typename Warp, typename Body>
void walkChain(PlanetLayers& layers, const Chain& chain, double margin, Warp warp, Body body)
{
    std::vector<Vec3> points;
    double widest = 0;
    for (const Node& n : chain.nodes) {
        points.push_back(areoPoint(n.lat, n.lon));
        widest = std::max(widest, kmToAngle(n.halfWidthKm));
    }
    for (size_t s = 0; s + 1 < points.size(); ++s) {
        Vec3 a = points[s], b = points[s + 1];
        double half = std::acos(std::clamp(dot(a, b), -1.0, 1.0)) / 2;
        layers.grid.forEachNear(normalize(a + b), half + widest * 1.4 + margin, [&](int x, int y, double) {
            Vec3 p = layers.grid.point(x, y);
            Vec3 q = normalize(p + warp(p, widest));
            Hit hit = nearest(points, chain.nodes, q);
            // Only the segment nearest to the texel writes it.
            Vec3 ab = b - a;
            double t = std::clamp(dot(q - a, ab) / dot(ab, ab), 0.0, 1.0);
            if (length(q - normalize(lerp(a, b, t))) > hit.distance + 1e-12) return;
            body(layers.grid.index(x, y), p, hit);
        });
    }
}

// A trough: flat floor, walls stepping down in resistant beds, scalloped by
// side canyons and landslides, with dark dunes on the floor.
void addTrough(PlanetLayers& layers, const Chain& chain)
{
    // Ragged walls: spurs and alcoves.
    auto spurs = [](Vec3 p, double) {
        return Vec3{fbm3(p * 60, 4, 0.55f, 61), fbm3(p * 60, 4, 0.55f, 62), fbm3(p * 60, 4, 0.55f, 63)} * kmToAngle(30);
    };
    walkChain(layers, chain, kmToAngle(40), spurs, [&](size_t i, Vec3 p, const Hit& hit) {
        double d = hit.distance / hit.halfWidth;
        double profile = 1 - smoothstep(0.7, 1.3, d);
        if (profile <= 0) return;
        const double beds = 5;
        double k = std::floor(profile * beds), f = profile * beds - k;
        profile = std::min(1.0, (k + smoothstep(0.3, 0.7, f)) / beds);
        // Landslide lobes and mesas on the floor.
        double slides = 0.8 * ridged3(p * 300, 3, 0.5f, 67) * smoothstep(0.4, 0.9, d);
        double floor = hit.value + slides;
        layers.height[i] = float(layers.height[i] + (floor - layers.height[i]) * profile);
        layers.floor[i] = std::max(layers.floor[i], float(profile));
        double dunes = smoothstep(0.0, 0.3, fbm3(p * 120, 4, 0.55f, 69)) * smoothstep(0.8, 1.0, profile);
        layers.dark[i] = std::max(layers.dark[i], float(0.35 * dunes));
    });
}

// An outflow channel: shallow, wide, scoured into grooves along the flow
// around streamlined, teardrop islands.
void addChannel(PlanetLayers& layers, const Chain& chain)
{
    auto meanders = [](Vec3 p, double widest) {
        return Vec3{fbm3(p * 25, 3, 0.5f, 71), fbm3(p * 25, 3, 0.5f, 72), fbm3(p * 25, 3, 0.5f, 73)} * (widest * 0.35);
    };
    walkChain(layers, chain, 0.0, meanders, [&](size_t i, Vec3, const Hit& hit) {
        double d = hit.distance / hit.halfWidth;
        double profile = 1 - smoothstep(0.7, 1.05, d);
        if (profile <= 0) return;
        // Coordinates along and across the flow in km: the grooves and
        // islands are long in the one and narrow in the other.
        double along = hit.along * kPlanetRadius, across = hit.side * hit.distance * kPlanetRadius;
        double grooves = ridged3(Vec3{along / 400, across / 6, 0.5}, 3, 0.5f, 74);
        double island = smoothstep(0.25, 0.45, fbm3(Vec3{along / 120, across / 14, 0.5}, 3, 0.5f, 75))
                        * smoothstep(0.95, 0.6, d);
        double depth = hit.value * profile * (1 - 0.9 * island) * (1 - 0.5 * grooves);
        layers.height[i] -= float(depth);
        layers.floor[i] = std::max(layers.floor[i], float(0.12 * profile * (1 - island) * grooves));
    });
}

// Noctis Labyrinthus: a maze of intersecting troughs on the rise's crest.
void addLabyrinth(PlanetLayers& layers)
{
    Vec3 centre = areoPoint(kLabyrinth.lat, kLabyrinth.lon);
    double radius = kmToAngle(kLabyrinth.radiusKm);
    layers.grid.forEachNear(centre, radius, [&](int x, int y, double angle) {
        Vec3 p = layers.grid.point(x, y);
        double fade = smoothstep(radius, radius * 0.45, angle);
        double n = std::fabs(noise3(p * 40, 77)) + 0.35 * std::fabs(noise3(p * 90, 78));
        double trough = (1 - smoothstep(0.07, 0.16, n)) * fade;
        size_t i = layers.grid.index(x, y);
        layers.height[i] -= float(4.0 * trough);
        layers.floor[i] = std::max(layers.floor[i], float(trough * 0.8));
    });
}

// Chaotic terrain: the surface broken into jumbled, sunken blocks.
void addChaos(PlanetLayers& layers, const Patch& c)
{
    Vec3 centre = areoPoint(c.lat, c.lon);
    double radius = kmToAngle(c.radiusKm);
    layers.grid.forEachNear(centre, radius, [&](int x, int y, double angle) {
        Vec3 p = layers.grid.point(x, y);
        double fade = smoothstep(radius, radius * 0.4, angle + radius * 0.6 * fbm3(p * 30, 4, 0.55f, 79));
        // Blocks: flat-topped pieces of the old surface between fractures.
        double cracks = std::min(std::fabs(noise3(p * 250, 80)), std::fabs(noise3(p * 180, 81)));
        double block = smoothstep(0.04, 0.12, cracks);
        size_t i = layers.grid.index(x, y);
        layers.height[i] -= float(fade * (3.2 - 1.6 * block));
        layers.floor[i] = std::max(layers.floor[i], float(fade * (0.6 - 0.3 * block)));
    });
}

}  // namespace

void addCanyons(PlanetLayers& layers)
{
    addLabyrinth(layers);
    for (const Patch& c : kChaos) addChaos(layers, c);
    for (const Chain& chain : kChains) {
        if (!chain.channel) addTrough(layers, chain);
    }
    for (const Chain& chain : kChains) {
        if (chain.channel) addChannel(layers, chain);
    }
}

std::vector<Landmark> canyonLandmarks()
{
    std::vector<Landmark> out;
    for (const Chain& chain : kChains) {
        if (*chain.name) out.push_back({chain.name, chain.labelLat, chain.labelLon});
    }
    out.push_back({"Noctis Labyrinthus", kLabyrinth.lat, kLabyrinth.lon});
    out.push_back({"Chryse Planitia", 28.4, 319.7});
    return out;
}
