#include "tools/planet/canyons.h"

#include "tools/lib/cell_noise.h"
#include "tools/lib/noise.h"
#include "tools/lib/rng.h"
#include "tools/lib/shaping.h"
#include "tools/planet/noise_seeds.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>
#include <vector>

namespace {

struct Node {
    double lat, lon;
    double halfWidthKm;
    double floorKm;      // troughs: elevation of the floor; channels: depth below the ground
    double ridgeKm = 0;  // troughs: a ridge along the middle of the floor, splitting it in two
};

// A streamlined island of old ground on a channel's floor, placed by where
// it lies.
struct IslandSite {
    double lat, lon, lengthKm, widthKm;
};

struct Chain {
    const char* name;
    bool channel;
    std::vector<Node> nodes;
    std::vector<IslandSite> islands = {};  // channels: the named islands on the floor
    double darkFloor = 0;                  // troughs: how dark the sand on the floor lies
    double darkAtEnd = 0.45;               // troughs: the share of it left at the eastern end
};

// The chasmata from west to east, at their published positions, and the
// outflow channels from their sources north into Chryse. The central
// troughs (Ophir, Candor, Melas) lie side by side, so together they make the
// canyon's widest part; Ius carries the Geryon Montes and Coprates its own
// medial ridge.
const Chain kChains[] = {
    {"Ius Chasma", false,
     {{-6.5, 264.0, 18, 1.0}, {-7.0, 268.0, 40, -1.5}, {-7.4, 272.0, 70, -3.8}, {-7.9, 276.0, 70, -4.0},
      {-8.3, 279.0, 55, -4.0, 2.5}, {-9.0, 281.5, 55, -4.2, 2.0}, {-9.8, 284.0, 65, -4.5}}, {}, 0.7},
    {"Tithonium Chasma", false,
     {{-3.8, 265.5, 12, 1.5}, {-4.2, 270.0, 22, -0.5}, {-4.6, 275.0, 30, -2.5}, {-5.0, 280.0, 28, -3.0},
      {-5.4, 283.5, 30, -3.2}}, {}, 0.5},
    {"Melas Chasma", false,
     {{-9.8, 284.0, 70, -4.5}, {-10.6, 286.5, 125, -5.0}, {-11.2, 289.5, 120, -5.0}, {-12.2, 293.0, 70, -5.3}}, {}, 0.85},
    {"Candor Chasma", false,
     {{-5.6, 283.0, 45, -3.2}, {-6.4, 285.5, 95, -3.6}, {-6.8, 288.5, 100, -3.8}, {-7.4, 291.5, 75, -4.0},
      {-8.6, 293.5, 35, -4.2}}, {}, 0.55},
    {"Ophir Chasma", false,
     {{-3.6, 284.0, 35, -3.5}, {-3.7, 286.5, 62, -4.5}, {-4.0, 289.5, 60, -4.5}, {-4.6, 291.5, 30, -4.0}}, {}, 0.55},
    {"Hebes Chasma", false,
     {{-0.8, 281.0, 18, -2.5}, {-1.0, 283.5, 50, -5.0}, {-1.3, 286.2, 22, -3.5}}, {}, 0.45},
    {"Coprates Chasma", false,
     {{-12.2, 293.0, 60, -5.3}, {-13.3, 297.0, 55, -5.5}, {-13.6, 300.0, 55, -5.3},
      {-13.2, 303.0, 55, -5.0, 2.0}, {-12.6, 306.0, 60, -4.8}}, {}, 0.9},
    // Capri and Eos do not end in heads of their own: they run together
    // into one broad, shallowing floor that breaks up into the chaos
    // towards Chryse.
    {"Capri Chasma", false,
     {{-12.6, 306.0, 60, -4.8}, {-11.6, 310.0, 70, -4.3}, {-10.6, 314.0, 80, -4.0}, {-9.4, 318.0, 85, -3.6},
      {-8.4, 322.0, 70, -2.8}, {-7.6, 325.5, 45, -1.6}}, {}, 0.75, 0.15},
    {"Eos Chasma", false,
     {{-12.6, 306.0, 50, -4.8}, {-12.9, 310.0, 50, -4.8}, {-12.8, 315.0, 60, -4.6}, {-13.0, 320.0, 75, -4.2},
      {-13.4, 324.0, 65, -3.2}, {-12.8, 328.0, 40, -1.8}}, {}, 0.9, 0.15},
    {"Capri and Eos joined", false,
     {{-13.2, 320.0, 60, -3.8}, {-11.2, 320.6, 80, -3.4}, {-9.0, 320.4, 70, -3.2}}, {}, 0.7, 1.0},
    // The middle of the canyon is one broad depression: Candor opens south
    // into Melas and north into Ophir.
    {"Candor opening into Melas", false,
     {{-6.4, 285.8, 60, -3.6}, {-8.4, 285.2, 55, -4.2}, {-10.2, 285.0, 60, -4.6}}, {}, 0.75, 1.0},
    {"Ophir opening into Candor", false, {{-3.8, 288.0, 45, -4.0}, {-6.6, 288.6, 55, -3.6}}, {}, 0.6, 1.0},
    {"Ganges Chasma", false,
     {{-10.0, 306.5, 30, -3.8}, {-8.2, 309.5, 45, -4.0}, {-7.0, 312.5, 55, -3.8}, {-6.6, 315.5, 45, -3.2}}, {}, 0.7},
    {"Juventae Chasma", false, {{-6.5, 298.6, 25, -3.0}, {-4.2, 298.8, 55, -4.5}, {-1.8, 298.2, 35, -3.5}}, {}, 0.45},
    {"Echus Chasma", false, {{-0.5, 280.5, 25, -1.0}, {2.5, 280.0, 45, -1.5}, {4.5, 280.4, 30, -1.0}}, {}, 0.3},
    // Kasei runs north out of Echus and swings east at about 20 N.
    {"Kasei Valles", true,
     {{4.0, 280.4, 45, 1.2}, {9.0, 281.5, 70, 1.8}, {15.0, 283.0, 90, 2.2}, {20.0, 285.0, 120, 2.5},
      {23.0, 288.5, 160, 2.5}, {24.8, 293.0, 180, 2.3}, {25.5, 298.0, 150, 2.0}, {25.8, 303.0, 130, 1.6},
      {25.5, 309.0, 120, 0.8}, {25.0, 314.0, 130, 0.1}},
     // Sacra Mensa: the great plateau the floods split around.
     {{24.0, 291.0, 330, 130}}},
    {"Maja Valles", true,
     {{-1.8, 298.2, 35, 1.0}, {4.0, 300.5, 45, 1.5}, {10.0, 302.0, 50, 1.5}, {15.0, 302.5, 50, 1.3},
      {18.0, 305.0, 60, 1.0}, {19.5, 309.0, 70, 0.5}, {20.5, 313.0, 80, 0.1}}},
    {"Shalbatana Vallis", true,
     {{0.0, 316.5, 20, 1.2}, {5.0, 316.0, 22, 1.2}, {10.0, 317.0, 25, 1.0}, {14.0, 318.5, 35, 0.5}, {17.0, 320.0, 40, 0.1}}},
    {"Simud Valles", true,
     {{0.5, 325.0, 80, 1.5}, {6.0, 322.0, 90, 1.5}, {12.0, 321.0, 90, 1.2}, {18.0, 322.0, 90, 0.8}, {22.0, 322.5, 100, 0.4}, {26.0, 322.0, 110, 0.1}}},
    {"Tiu Valles", true,
     {{3.3, 333.0, 60, 1.4}, {9.0, 331.0, 70, 1.3}, {15.0, 328.5, 80, 1.0}, {21.0, 326.5, 90, 0.5}, {25.0, 325.5, 100, 0.1}}},
    {"Ares Vallis", true,
     {{-2.0, 342.5, 50, 1.4}, {3.0, 341.0, 45, 1.4}, {8.0, 338.0, 45, 1.3}, {12.0, 334.0, 50, 1.1},
      {16.0, 330.0, 60, 0.8}, {20.0, 327.0, 70, 0.5}, {24.0, 325.0, 80, 0.1}}},
    // Ma'adim Vallis runs 700 km north from the highlands and breaches the
    // southern rim of Gusev.
    {"Ma'adim Vallis", true,
     {{-28.5, 182.0, 14, 1.0}, {-25.0, 180.0, 16, 1.6}, {-21.6, 177.8, 18, 2.0}, {-18.5, 176.3, 18, 1.8},
      {-16.0, 175.6, 18, 1.0}}},
};

// Mounds of layered deposits on the troughs' floors (Ceti Mensa, Candor
// Mensa, Hebes Mensa and their kin), rising nearly to the rims.
struct Mound {
    double lat, lon, radiusKm, heightKm;
};
const Mound kMounds[] = {
    {-5.8, 284.6, 55, 4.0}, {-7.3, 291.3, 45, 3.0}, {-4.1, 288.3, 45, 3.5},
    {-1.0, 283.6, 32, 4.5}, {-4.4, 298.7, 18, 2.5}, {-9.6, 289.8, 40, 2.0},
};

struct Patch {
    const char* name;
    double lat, lon, radiusKm, sinkKm;
};
// Noctis Labyrinthus on the crest of the rise.
const Patch kLabyrinth{"Noctis Labyrinthus", -6.9, 257.6, 600, 0};
// Where the ground collapsed into jumbled blocks at the heads of the
// channels and the ends of the troughs.
const Patch kChaos[] = {
    {"Aureum Chaos", -4.4, 333.1, 230, 3.0},    {"Hydraotes Chaos", 0.8, 324.6, 210, 3.2},
    {"Iani Chaos", -2.0, 342.8, 260, 2.6},      {"Aram Chaos", 2.6, 338.9, 130, 2.4},
    {"Margaritifer Chaos", -9.6, 338.4, 140, 2.4}, {"Eos Chaos", -16.8, 315.5, 150, 2.5},
    {"Ganges Chaos", -7.0, 316.5, 90, 2.8},     {"Aurorae Chaos", -7.5, 324.5, 170, 2.8},
    {"Hydaspis Chaos", 3.3, 333.3, 110, 2.4},   {"Arsinoes Chaos", -7.7, 332.2, 90, 2.5},
    {"Pyrrhae Chaos", -10.3, 331.3, 130, 2.5},     {"Shalbatana's source", -0.3, 316.5, 60, 2.0},
};

struct Hit {
    double distance = 10;  // radians to the chain's centre line
    double along = 0;      // radians along the chain from its start
    double side = 0;       // which side of the line: sign of the cross product
    double halfWidth = 1;  // radians
    double value = 0;      // floor or depth, interpolated
    double ridge = 0;      // km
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
            auto mix = [t](double x, double y) { return x + (y - x) * t; };
            hit.distance = d;
            hit.along = start + seg * t;
            hit.side = dot(cross(ab, p - q), p) > 0 ? 1 : -1;
            hit.halfWidth = kmToAngle(mix(nodes[i].halfWidthKm, nodes[i + 1].halfWidthKm));
            hit.value = mix(nodes[i].floorKm, nodes[i + 1].floorKm);
            hit.ridge = mix(nodes[i].ridgeKm, nodes[i + 1].ridgeKm);
        }
        start += seg;
    }
    return hit;
}

std::vector<Vec3> chainPoints(const Chain& chain)
{
    std::vector<Vec3> points;
    for (const Node& n : chain.nodes) points.push_back(areoPoint(n.lat, n.lon));
    return points;
}

// Calls body(i, p, hit) once for every texel near the chain, the distance
// measured from p moved by warp(p, widest) so the outline wanders.
template <typename Warp, typename Body>
void walkChain(PlanetLayers& layers, const Chain& chain, double margin, Warp warp, Body body)
{
    std::vector<Vec3> points = chainPoints(chain);
    double widest = 0;
    for (const Node& n : chain.nodes) widest = std::max(widest, kmToAngle(n.halfWidthKm));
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

// A trough: flat floor, steep walls cut into spurs and gullies that run down
// the slope, stepped by resistant beds; landslides that tore alcoves out of
// the rim and spread lobes of debris over the floor; dark dunes between.
void addTrough(PlanetLayers& layers, const Chain& chain, int seed)
{
    auto alcoves = [](Vec3 p, double) {
        return Vec3{fbm3(p * 70, 3, 0.5f, CanyonSeeds::alcoves), fbm3(p * 70, 3, 0.5f, CanyonSeeds::alcoves + 1),
                    fbm3(p * 70, 3, 0.5f, CanyonSeeds::alcoves + 2)} * kmToAngle(18);
    };
    std::vector<Vec3> points = chainPoints(chain);
    double totalKm = 0;
    for (size_t k = 0; k + 1 < points.size(); ++k) totalKm += length(points[k + 1] - points[k]) * kPlanetRadius;
    walkChain(layers, chain, kmToAngle(60), alcoves, [&](size_t i, Vec3 p, const Hit& hit) {
        double d = hit.distance * kPlanetRadius, w = hit.halfWidth * kPlanetRadius;
        // The floor is wider than the walls on either side of it, so that
        // from afar a trough reads as a dark floor between two walls, not
        // as a ridge with two bright edges.
        const double wallKm = std::min(30.0, 0.45 * w);
        double along = hit.along * kPlanetRadius;
        // Landslides, here and there along each wall.
        double slide = smoothstep(0.15, 0.5,
                       fbm3(Vec3{along / 90, hit.side * 4, seed * 1.7}, 3, 0.5f, CanyonSeeds::slides));
        w += 14 * slide;
        // Spurs and gullies: ridges across the wall, narrow along it.
        double spur = ridged3(Vec3{along / 13, d / 40, hit.side * 5 + seed}, 3, 0.5f, CanyonSeeds::spurs);
        double gully = std::fabs(noise3(Vec3{along / 6, d / 25, hit.side * 7 + seed}, CanyonSeeds::gullies));
        double wall = w - wallKm;  // the wall's foot
        double dEff = d + 16 * (spur - 0.45) * smoothstep(wall - 15, wall + 10, d) - 4 * (1 - smoothstep(0.0, 0.25, gully));
        double profile = 1 - smoothstep(wall, w, dEff);
        if (profile <= 0) return;
        // Resistant beds make the slope step.
        const double beds = 5;
        double k = std::floor(profile * beds), f = profile * beds - k;
        profile = 0.5 * profile + 0.5 * std::min(1.0, (k + smoothstep(0.25, 0.75, f)) / beds);
        double floor = hit.value + 0.15 * fbm3(p * 500, 3, 0.5f, CanyonSeeds::troughFloor);
        // The debris lobe below each slide: highest at the wall's foot,
        // thinning to a toe, furrowed along its run.
        double reach = 0.6 * (w - wallKm) * slide;
        double lobe = reach > 1 ? smoothstep(wall - reach, wall, d) : 0;
        double furrows = ridged3(Vec3{along / 5, d / 80, seed * 3.1}, 2, 0.5f, CanyonSeeds::furrows);
        floor += slide * lobe * (0.9 + 0.4 * furrows);
        // A ridge down the middle of the floor.
        double across = d / std::max(w, 1.0);
        double ridge = 0.5 + 0.5 * ridged3(p * 200, 3, 0.5f, CanyonSeeds::medialRidge);
        floor += hit.ridge * std::exp(-std::pow(across / 0.22, 2)) * ridge;
        layers.height[i] = float(layers.height[i] + (floor - layers.height[i]) * profile);
        layers.floor[i] = std::max(layers.floor[i], float(profile));
        // Dark sand covers the floors, thickest in broad sheets and dune
        // fields, thinner on the debris lobes: from afar the canyon is one
        // dark trough, darker than the plateau it is cut into.
        double sand = (0.7 + 0.3 * smoothstep(-0.3, 0.3, fbm3(p * 60, 4, 0.55f, CanyonSeeds::sand)))
                      * smoothstep(0.35, 0.9, profile) * (1 - 0.5 * lobe);
        // Towards a trough's eastern end, where it opens into chaos or into
        // the next trough, the sand thins out: the dark floor does not end
        // in a blunt dark head.
        double end = chain.darkAtEnd + (1 - chain.darkAtEnd) * smoothstep(totalKm, totalKm - 400, along);
        layers.dark[i] = std::max(layers.dark[i], float(std::max(0.2, chain.darkFloor) * sand * end));
    });
}

// Layered mounds: flat-topped, their flanks stepped by the layers.
void addMound(PlanetLayers& layers, const Mound& m)
{
    Vec3 centre = areoPoint(m.lat, m.lon);
    double radius = kmToAngle(m.radiusKm);
    layers.grid.forEachNear(centre, radius * 1.8, [&](int x, int y, double) {
        Vec3 p = layers.grid.point(x, y);
        double lat, lon;
        areoCoords(p, lat, lon);
        // Stretched east-west like the troughs that hold them.
        double dx = (lon - m.lon) * std::cos(m.lat * kPi / 180) / 1.6, dy = lat - m.lat;
        double r = std::sqrt(dx * dx + dy * dy) * kPi / 180 / radius
                   + 0.25 * fbm3(p * 150, 3, 0.5f, CanyonSeeds::moundOutline);
        double rise = 1 - smoothstep(0.55, 1.0, r);
        if (rise <= 0) return;
        double steps = std::floor(rise * 6) / 6;
        size_t i = layers.grid.index(x, y);
        double onFloor = layers.floor[i];
        layers.height[i] += float(m.heightKm * (0.6 * rise + 0.4 * steps) * onFloor);
    });
}

// An outflow channel: wide and shallow, its floor braided into threads that
// split and rejoin around bars, with streamlined islands, blunt upstream and
// tapering downstream, where the floods left the old ground standing.
void addChannel(PlanetLayers& layers, const Chain& chain, int seed)
{
    std::vector<Vec3> points = chainPoints(chain);
    struct Island {
        double along, across, length, width;  // km
    };
    std::vector<Island> islands;
    double total = 0, width = 0;
    for (size_t k = 0; k + 1 < points.size(); ++k) total += length(points[k + 1] - points[k]) * kPlanetRadius;
    for (const Node& n : chain.nodes) width += n.halfWidthKm / chain.nodes.size();
    // Islands as long as the channel is wide, or up to three times longer,
    // and about a third as wide as they are long, few enough that they stand
    // apart on a broad floor: packed close, the floor between them would be
    // a few narrow grooves.
    Rng rng(0x5EED0700 + uint64_t(seed));
    for (int k = 0, n = int(total / width * 0.3); k < n; ++k) {
        double along = rng.range(0.05, 0.85) * total, length = rng.range(0.8, 3.0) * width;
        islands.push_back({along, rng.range(-0.5, 0.5), length, length * rng.range(0.25, 0.38)});
    }
    for (const IslandSite& named : chain.islands) {
        Hit at = nearest(points, chain.nodes, areoPoint(named.lat, named.lon));
        islands.push_back({at.along * kPlanetRadius - named.lengthKm * 0.4, 0, named.lengthKm, named.widthKm});
    }
    // The banks wander at the scale of the channel and are bitten into by
    // smaller scallops.
    auto scallops = [](Vec3 p, double widest) {
        return Vec3{fbm3(p * 40, 3, 0.5f, CanyonSeeds::scallops), fbm3(p * 40, 3, 0.5f, CanyonSeeds::scallops + 1),
                    fbm3(p * 40, 3, 0.5f, CanyonSeeds::scallops + 2)}
                   * (widest * 0.3)
               + Vec3{fbm3(p * 160, 3, 0.5f, CanyonSeeds::bites), fbm3(p * 160, 3, 0.5f, CanyonSeeds::bites + 1), 0}
                     * kmToAngle(15);
    };
    walkChain(layers, chain, 0.0, scallops, [&](size_t i, Vec3, const Hit& hit) {
        double d = hit.distance * kPlanetRadius, w = hit.halfWidth * kPlanetRadius;
        // Banks a quarter as wide as the floor, or wider: narrow banks on a
        // flat floor read under a low sun as two engraved lines, not as a
        // valley.
        double bank = std::max(14.0, 0.3 * w);
        double profile = 1 - smoothstep(w - bank, w, d);
        if (profile <= 0) return;
        double along = hit.along * kPlanetRadius, across = hit.side * d;
        // Threads: the zero lines of noise stretched along the flow.
        double threads = 0;
        for (int t = 0; t < 2; ++t) {
            double n = noise3(Vec3{along / 220, across / 35, 3.0 * t + seed}, CanyonSeeds::threads + t);
            threads = std::max(threads, 1 - smoothstep(0.0, 0.3, std::fabs(n)));
        }
        double grooves = ridged3(Vec3{along / 400, across / 5, 0.5 + seed}, 3, 0.5f, CanyonSeeds::grooves);
        // The floor deepens a little towards the middle, where the floods ran
        // deepest, so that the whole valley shades as one hollow.
        double middle = 1 - std::pow(std::min(1.0, d / w), 2);
        double floor = (0.55 + 0.25 * threads + 0.08 * grooves) * (0.7 + 0.3 * middle);
        double island = 0;
        for (const Island& s : islands) {
            double t = (along - s.along) / s.length;
            if (t <= 0 || t >= 1) continue;
            double half = s.width * 0.95 * std::sqrt(t) * std::pow(1 - t, 0.8) * 1.9;
            double off = std::fabs(across - s.across * w);
            island = std::max(island, smoothstep(0, 6, half - off));
        }
        double depth = hit.value * profile * floor * (1 - island);
        layers.height[i] -= float(depth);
        layers.floor[i] = std::max(layers.floor[i], float(0.3 * profile * (1 - island) * threads));
        // The floods swept the floors clear of much of the dust: they show a
        // little darker than the plains, their islands as pale as the ground
        // they were cut from.
        layers.dark[i] = std::max(layers.dark[i], float(0.12 * smoothstep(0.3, 0.9, profile) * (1 - island)));
    });
}

// Noctis Labyrinthus: a maze of intersecting graben on the rise's crest,
// straight, steep-walled, flat-floored troughs that cut the crest into
// mesas. They run in a few main directions, but each at its own angle, as
// long and as wide as it happened to open, so that they cross at every
// angle and no lattice shows; where two cross, the floor sank deeper. Towards
// the east the troughs turn east-west, grow longer and wider and gather into
// the heads of Ius and Tithonium.
struct Graben {
    double x0, y0, x1, y1;  // ends, km east and north of the maze's middle
    double halfWidthKm, depthKm;
};

// The troughs' main directions, clockwise from north, and how often each
// opens: the north-south and east-north-east sets most.
const double kGrabenAzimuths[] = {8, 78, 128, 48};
const double kGrabenShares[] = {0.32, 0.36, 0.18, 0.14};

std::vector<Graben> labyrinthGraben(Vec3 east, Vec3 north)
{
    std::vector<Graben> out;
    Rng rng(0x5EED0812);
    const double rx = kLabyrinth.radiusKm, ry = kLabyrinth.radiusKm * 0.6;
    while (out.size() < 50) {
        double x = rng.range(-rx, rx), y = rng.range(-ry, ry);
        if (std::pow(x / rx, 2) + std::pow(y / ry, 2) > 1) continue;
        double eastward = smoothstep(100, 450, x);
        double pick = rng.uniform(), az = kGrabenAzimuths[0];
        for (size_t k = 0; k < std::size(kGrabenAzimuths); pick -= kGrabenShares[k++]) {
            if (pick < kGrabenShares[k]) {
                az = kGrabenAzimuths[k];
                break;
            }
        }
        // In the east most troughs turn into the canyon's direction.
        if (rng.uniform() < 0.7 * eastward) az = 95;
        az = (az + rng.range(-14, 14)) * kPi / 180;
        double u = rng.uniform();
        double length = (110 + 320 * u * u) * (1 + 0.6 * eastward);
        double halfWidth = 8 + 16 * std::pow(rng.uniform(), 1.4) + 6 * eastward;
        double dx = std::sin(az) * length / 2, dy = std::cos(az) * length / 2;
        out.push_back({x - dx, y - dy, x + dx, y + dy, halfWidth, rng.range(3.0, 5.5)});
    }
    // Two long troughs lead out of the maze into the heads of Ius and
    // Tithonium.
    auto local = [&](double lat, double lon, double& x, double& y) {
        Vec3 p = areoPoint(lat, lon);
        x = dot(p, east) * kPlanetRadius;
        y = dot(p, north) * kPlanetRadius;
    };
    for (const auto& [lat0, lon0, lat1, lon1, half] :
         {std::tuple{-7.6, 255.5, -6.5, 264.5, 17.0}, std::tuple{-5.0, 257.0, -3.8, 266.0, 12.0}}) {
        Graben g{0, 0, 0, 0, half, 4.5};
        local(lat0, lon0, g.x0, g.y0);
        local(lat1, lon1, g.x1, g.y1);
        out.push_back(g);
    }
    return out;
}

// How deep the graben lie at (x, y): each trough flat-floored between steep
// walls, narrowing towards its tips; where troughs cross, deeper still.
double grabenDepthAt(const std::vector<Graben>& graben, double x, double y)
{
    double deepest = 0, sum = 0;
    for (const Graben& g : graben) {
        double ax = g.x1 - g.x0, ay = g.y1 - g.y0, length = std::hypot(ax, ay);
        double t = ((x - g.x0) * ax + (y - g.y0) * ay) / (length * length);
        if (t <= 0 || t >= 1) continue;
        double across = std::fabs((x - g.x0) * ay - (y - g.y0) * ax) / length;
        if (across > g.halfWidthKm + 3) continue;
        double tips = std::sqrt(smoothstep(0.0, 0.1, t) * smoothstep(1.0, 0.9, t));
        double half = g.halfWidthKm * (0.4 + 0.6 * tips), wall = 0.3 * half + 2;
        double d = g.depthKm * (1 - smoothstep(half - wall, half, across)) * smoothstep(0.0, 0.3, tips);
        deepest = std::max(deepest, d);
        sum += d;
    }
    return deepest + 0.4 * std::min(sum - deepest, deepest);
}

// The blocks between the troughs: the crest broke into mesas 40 to 150 km
// across, and the cracks around them opened into troughs of their own, some
// wide, some narrow, some not at all, so that the mesas are polygons of
// every shape and the troughs meet at every angle.
double blockTroughDepth(Vec3 p)
{
    CellSample block = cells3(p * (kPlanetRadius / 70), 0x5EED0813);
    double width = 0.18 * smoothstep(-0.35, 0.15, fbm3(p * 25, 3, 0.5f, CanyonSeeds::grabenOpen));
    if (width < 0.01) return 0;
    double floor = 1 - smoothstep(0.45 * width, width, block.edge);
    return (3.0 + 2.0 * fbm3(p * 20, 2, 0.5f, CanyonSeeds::grabenDepth)) * floor;
}

void addLabyrinth(PlanetLayers& layers)
{
    Vec3 centre = areoPoint(kLabyrinth.lat, kLabyrinth.lon);
    Vec3 east = normalize(cross(centre, Vec3{0, 1, 0})), north = cross(east, centre);
    std::vector<Graben> graben = labyrinthGraben(east, north);
    double radius = kmToAngle(kLabyrinth.radiusKm * 1.25);
    layers.grid.forEachNear(centre, radius, [&](int gx, int gy, double) {
        Vec3 p = layers.grid.point(gx, gy);
        double x = dot(p, east) * kPlanetRadius + 3 * fbm3(p * 300, 3, 0.5f, CanyonSeeds::labyrinthJitter);
        double y = dot(p, north) * kPlanetRadius + 3 * fbm3(p * 300, 3, 0.5f, CanyonSeeds::labyrinthJitter + 1);
        // An elongated patch, wider east-west than north-south, open to
        // the east where the troughs run on into the canyon.
        double reach = std::sqrt(std::pow(x / kLabyrinth.radiusKm, 2) + std::pow(y / (kLabyrinth.radiusKm * 0.6), 2));
        double inside = smoothstep(1.0, 0.6, reach + 0.25 * fbm3(p * 40, 3, 0.5f, CanyonSeeds::labyrinthOutline)
                                                 + 0.1 * fbm3(p * 150, 2, 0.5f, CanyonSeeds::labyrinthFringe));
        double fade = std::max(inside, smoothstep(250, 400, x));
        if (fade <= 0) return;
        double troughs = std::max(fade * grabenDepthAt(graben, x, y), inside > 0 ? inside * blockTroughDepth(p) : 0);
        double depth = troughs * (0.8 + 0.3 * fbm3(p * 50, 2, 0.5f, CanyonSeeds::grabenDepth));
        if (depth <= 0) return;
        size_t i = layers.grid.index(gx, gy);
        layers.height[i] -= float(depth);
        layers.floor[i] = std::max(layers.floor[i], float(smoothstep(0.5, 2.5, depth) * 0.8));
        // Their floors hold dark sand, more in the wider, deeper troughs, so
        // the maze shows from afar.
        double sand = 0.7 + 0.3 * fbm3(p * 90, 3, 0.5f, CanyonSeeds::grabenWidth);
        layers.dark[i] = std::max(layers.dark[i], float(0.55 * sand * smoothstep(0.8, 2.5, depth)));
    });
}

// Chaotic terrain: the ground collapsed into a hollow with steep margins,
// broken into flat-topped blocks that tilted and sank, smaller and fewer
// towards the middle; where it fills the end of a trough, a field of blocks
// on the trough's floor.
void addChaos(PlanetLayers& layers, const Patch& c, int seed)
{
    Vec3 centre = areoPoint(c.lat, c.lon);
    double radius = kmToAngle(c.radiusKm);
    layers.grid.forEachNear(centre, radius * 1.7, [&](int x, int y, double angle) {
        Vec3 p = layers.grid.point(x, y);
        // 1 in the middle, 0 at the margin: an irregular hollow whose
        // margin is scalloped in detail, not a splash of lobes.
        double inner = 1 - (angle / radius + 0.45 * fbm3(p * 25, 4, 0.55f, CanyonSeeds::chaosOutline + seed % 3)
                       + 0.1 * fbm3(p * 120, 3, 0.5f, CanyonSeeds::chaosFringe));
        if (inner <= 0) return;
        double collapse = smoothstep(0.0, 0.25, inner);
        double depth = c.sinkKm * (0.6 + 0.4 * smoothstep(0.0, 0.7, inner));
        // Blocks some 45 km across, their sides spread over a couple of
        // texels so that they read as broken ground, not as ink.
        CellSample block = cells3(p * (kPlanetRadius / 45), 0x5EED0900 + uint64_t(seed));
        bool stands = block.id > 0.1 + 0.55 * smoothstep(0.1, 0.9, inner);
        double top = stands ? smoothstep(0.04, 0.3, block.edge) : 0;
        // Between the blocks, the floor is strewn with low knobs.
        CellSample knob = cells3(p * (kPlanetRadius / 16), 0x5EED0902 + uint64_t(seed));
        if (!stands || top < 0.3) top = std::max(top, 0.25 * smoothstep(0.05, 0.45, knob.edge) * (knob.id > 0.5));
        // Each block sank by its own amount; the cracks go down to the floor.
        double sunk = 0.3 + 0.5 * inner * hashUnit(int64_t(block.id * 1e9), seed, 0, 0x5EED0901);
        size_t i = layers.grid.index(x, y);
        // Where a trough's floor already lies low, the blocks rise from it
        // instead of the ground sinking further.
        double sunkAlready = layers.floor[i];
        double h = depth * (top * (1 - sunk) - (1 - sunkAlready))
                   + 0.2 * fbm3(p * 400, 3, 0.5f, CanyonSeeds::chaosRubble);
        layers.height[i] += float(collapse * h);
        layers.floor[i] = std::max(layers.floor[i], float(collapse * (0.7 - 0.4 * top)));
    });
}

}  // namespace

void addCanyons(PlanetLayers& layers)
{
    addLabyrinth(layers);
    int seed = 0;
    for (const Chain& chain : kChains) {
        if (!chain.channel) addTrough(layers, chain, seed++);
    }
    for (const Mound& m : kMounds) addMound(layers, m);
    for (const Patch& c : kChaos) addChaos(layers, c, seed++);
    for (const Chain& chain : kChains) {
        if (chain.channel) addChannel(layers, chain, seed++);
    }
}

std::vector<Landmark> canyonLandmarks()
{
    // A few names only, so that the labels on the atlas stay legible.
    return {{"Valles Marineris", -13.9, 300.8}, {"Noctis Labyrinthus", kLabyrinth.lat, kLabyrinth.lon},
            {"Eos Chasma", -12.5, 318.4},       {"Aureum Chaos", -4.4, 333.1},
            {"Kasei Valles", 24.6, 294.5},      {"Ares Vallis", 10.3, 334.4},
            {"Chryse Planitia", 28.4, 319.7}};
}
