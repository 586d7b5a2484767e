#include "tools/planet/polar_caps.h"

#include "tools/lib/noise.h"
#include "tools/lib/parallel.h"
#include "tools/lib/shaping.h"
#include "tools/planet/noise_seeds.h"
#include "tools/planet/polar_troughs.h"
#include "tools/planet/terrain.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The edge of the north residual cap in late summer, by east longitude:
// farthest out on Gemina Lingula and the lobes east of it, drawn back to
// about 84-85 degrees over Olympia Planum, where the dunes of Olympia Undae
// lie between 78 and 83 degrees, and along Rupes Tenuis (81.6 N, 242-300 E).
struct EdgePoint {
    double lat, lon;
};
const EdgePoint kNorthEdge[] = {
    {78.8, 0},   {79.0, 30},  {79.8, 60},  {80.4, 90},  {81.9, 120}, {83.6, 150}, {84.2, 180},
    {83.8, 210}, {81.9, 240}, {81.2, 270}, {80.6, 300}, {79.4, 330}, {78.8, 360},
};

double northEdgeKm(double lon)
{
    for (size_t i = 0; i + 1 < std::size(kNorthEdge); ++i) {
        const EdgePoint &a = kNorthEdge[i], &b = kNorthEdge[i + 1];
        if (lon <= b.lon) return (90 - (a.lat + (b.lat - a.lat) * smoothstep(a.lon, b.lon, lon))) * kKmPerDegree;
    }
    return (90 - kNorthEdge[0].lat) * kKmPerDegree;
}

// Planum Boreum, the dome of layered ice and dust under the north cap,
// stands about 3 km above the plains around it.
const double kNorthDomeKm = 3.0;

// The dome of Planum Australe stands about as high, and the south residual
// cap, some 350-400 km across, lies on it off the pole, its middle near
// 87 S, 315 E, some 180 km from the pole, and the pole itself lies inside
// the ice. The deposits reach out farthest towards 180 E, where the
// gazetteer puts the middle of Planum Australe (83.9 S, 160 E).
const double kSouthDepositsLat = -86.0, kSouthDepositsLon = 180, kSouthDepositsRadiusKm = 700, kSouthDomeKm = 3.0;
const double kSouthCapLat = -87.0, kSouthCapLon = 315.0, kSouthCapRadiusKm = 150;

// Chasma Boreale: about 500 km long, opening out between Gemina Lingula and
// the main lobe into a mouth some 200 km across, tapering to 35 km at its
// head in Tenuis Cavus (84.8 N, 2.8 E), up to 2 km deep; the gazetteer
// centre is 82.54 N, 312.36 E, the dunes of Hyperboreae Undae lie on its
// floor near the mouth.
const double kChasmaBorealeLat = 82.54, kChasmaBorealeLon = 312.36;
// Chasma Australe: some 350-400 km long and up to 1 km deep, cut into the
// south deposits along 95 E.
const double kChasmaAustraleLat = -82.35, kChasmaAustraleLon = 95.03;

// The dark dunes around the north cap: the great erg of Olympia Undae
// (120-240 E, 78-83 N) and the smaller fields at the foot of the cap.
struct DuneField {
    const char* name;
    double lat, lon, radiusKm, darkness;
};
const DuneField kDuneFields[] = {
    {"Hyperboreae Undae", 79.97, 310.51, 180, 0.75},
    {"Abalos Undae", 78.52, 272.50, 200, 0.65},
    {"Siton Undae", 75.55, 297.28, 110, 0.55},
};
const double kOlympiaUndaeLat = 81.16, kOlympiaUndaeLon = 178.48;

// Korolev (73 N, 165 E, 81 km) holds a mound of water ice all year.
const double kKorolevLat = 73.0, kKorolevLon = 165.0, kKorolevIceKm = 30;

// The north cap's troughs: a score of long, deep ones, and many short,
// shallow ones between them. (Each layout: how many, winding sense, the band
// of radii they lie in, their shortest and longest reach, turns per radius,
// wall width and depth in km, closest approach, seed.)
const SpiralTroughs& northTroughs()
{
    static const SpiralTroughs troughs({20, +1, 0.2, 0.98, 0.15, 0.55, 0.55, 16.0, 0.6, 0.1, 0xB0E1});
    return troughs;
}
const SpiralTroughs& northMinorTroughs()
{
    static const SpiralTroughs troughs({24, +1, 0.3, 1.0, 0.06, 0.2, 0.6, 10.0, 0.3, 0.06, 0x3A1F});
    return troughs;
}

// The south layered deposits show broad, shallow scarps winding the other
// way, their bared layers faintly banded.
const SpiralTroughs& southDepositScarps()
{
    static const SpiralTroughs troughs({10, -1, 0.3, 1.0, 0.2, 0.5, 0.35, 30.0, 0.25, 0.15, 0xA057});
    return troughs;
}

// The south residual cap has only a few short troughs, winding the other
// way, along its scalloped edge.
const SpiralTroughs& southCapTroughs()
{
    static const SpiralTroughs troughs({6, -1, 0.35, 1.0, 0.12, 0.3, 0.5, 8.0, 0.15, 0.18, 0x5CA9});
    return troughs;
}

const Chasma& chasmaBoreale()
{
    static const Chasma chasma(polarPlace(80.2, 302.0, true), polarPlace(kChasmaBorealeLat, kChasmaBorealeLon, true),
                               polarPlace(84.8, 2.8, true), 100, 18, 0.9);
    return chasma;
}
const Chasma& chasmaAustrale()
{
    static const Chasma chasma(polarPlace(-78.8, 93.0, false),
                               polarPlace(kChasmaAustraleLat, kChasmaAustraleLon, false),
                               polarPlace(-85.8, 101.0, false), 40, 12, 0.35);
    return chasma;
}

double distanceKm(PolarPoint a, PolarPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The deposits bury the cratered plains under them: their surface is the
// smooth regional level plus the dome and a faint ripple.
void buryUnder(PlanetLayers& layers, size_t i, Vec3 p, double cover)
{
    double smooth = regionalHeight(p) + 0.06 * fbm3(p * 60, 3, 0.5f, PolarSeeds::buriedRipple);
    layers.height[i] = float(layers.height[i] + (smooth - layers.height[i]) * cover);
    float keep = float(1 - cover);
    layers.dark[i] *= keep;
    layers.dust[i] *= keep;
    layers.floor[i] *= keep;
    layers.young[i] *= keep;
}

// Where a texel lies on the north cap's plane.
struct NorthPlace {
    Vec3 p;
    PolarPoint q;
    double km;           // from the pole
    double lon;          // east longitude, degrees
    double u;            // the distance in edge radii
    double olympiaSide;  // 1 on the side of Olympia Planum
};

// The residual ice inside the cap's ragged `edge` (in edge radii), bared on
// the troughs' walls and in the chasma, with a frost fringe and outliers.
double northIce(Vec3 p, double edge, double wall, const Cut& chasma)
{
    double ice = smoothstep(1.02, 0.96, edge) * (1 - 0.92 * wall) * (1 - std::max(chasma.floor, 0.9 * chasma.wall));
    // Dust streaks and patches tint the ice.
    ice *= 0.78 + 0.12 * fbm3(p * 20, 3, 0.5f, PolarSeeds::northIceDust)
           + 0.08 * fbm3(p * 90, 3, 0.5f, PolarSeeds::northIceDustDetail);
    // A thin seasonal frost fringe and scattered outliers of frost just
    // beyond the edge.
    double fringe = 0.5 * smoothstep(1.1, 1.0, edge) * smoothstep(-0.15, 0.3,
                    fbm3(p * 70, 3, 0.5f, PolarSeeds::northFringe));
    double outliers = 0.6 * smoothstep(1.3, 1.05, edge) * smoothstep(0.35, 0.55,
                      fbm3(p * 45, 3, 0.5f, PolarSeeds::northOutliers));
    return std::max({ice, fringe * (1 - chasma.floor), outliers});
}

// Korolev's mound of ice.
double korolevIce(const NorthPlace& at)
{
    double korolev = distanceKm(at.q, polarPlace(kKorolevLat, kKorolevLon, true));
    if (korolev >= 2 * kKorolevIceKm) return 0;
    korolev += 6 * fbm3(at.p * 150, 2, 0.5f, PolarSeeds::korolev);
    return 0.9 * smoothstep(kKorolevIceKm, kKorolevIceKm - 8, korolev);
}

// The dunes hug the foot of the cap, densest in Olympia Undae, and cover
// the floor of the chasma.
double northDunes(const NorthPlace& at, double edge, const Cut& chasma)
{
    Vec3 p = at.p;
    double dunes = chasma.floor * (0.7 + 0.2 * smoothstep(0.9, 0.3, chasma.reach));
    double foot = smoothstep(0.99, 1.06, edge) * smoothstep(1.9, 1.6, at.u);
    if (foot > 0) {
        double patches = smoothstep(-0.35, 0.35, fbm3(p * 20, 3, 0.5f, PolarSeeds::dunePatches));
        double collar = 0.8 * smoothstep(1.6, 1.15, at.u) * (0.5 + 0.5 * patches);
        double reach = at.km + 80 * fbm3(p * 12, 3, 0.5f, PolarSeeds::ergReach);
        double erg = 0.85 * at.olympiaSide * smoothstep(12.8 * kKmPerDegree, 11.2 * kKmPerDegree, reach)
                     * (0.75 + 0.25 * patches);
        double fields = 0;
        for (const DuneField& f : kDuneFields) {
            double d = distanceKm(at.q, polarPlace(f.lat, f.lon, true)) / f.radiusKm;
            if (d < 1.8) {
                d += 0.7 * fbm3(p * 18, 4, 0.6f, PolarSeeds::duneFields);
                fields = std::max(fields, f.darkness * smoothstep(1.0, 0.6, d));
            }
        }
        dunes = std::max(dunes, foot * std::max({collar, erg, fields}));
    }
    if (dunes > 0) dunes *= 0.7 + 0.3 * fbm3(p * 150, 3, 0.5f, PolarSeeds::duneTexture);
    return dunes;
}

void northCapAt(Vec3 p, PlanetLayers& layers, size_t i)
{
    NorthPlace at{p, polarPlane(p, true), 0, 0, 0, 0};
    at.km = std::hypot(at.q.x, at.q.y);
    at.lon = std::fmod(std::atan2(at.q.y, at.q.x) * 180 / kPi + 360, 360);
    at.u = at.km / northEdgeKm(at.lon);
    // Olympia Planum: the low shelf of older deposits under the erg.
    at.olympiaSide = smoothstep(100, 135, at.lon) * smoothstep(255, 225, at.lon);
    // The outline: broad lobes and bays, ragged in detail.
    double lobes = at.u * (1 + 0.13 * fbm3(p * 5, 4, 0.6f, PolarSeeds::northLobes));

    double shelf = 0.7 * at.olympiaSide * smoothstep(11.5 * kKmPerDegree, 9.5 * kKmPerDegree, at.km);
    double deposits = smoothstep(1.12, 0.98, lobes);
    double cover = std::max(deposits, at.olympiaSide * smoothstep(11.5 * kKmPerDegree, 10 * kKmPerDegree, at.km));
    if (cover > 0) buryUnder(layers, i, p, cover);
    double dome = kNorthDomeKm * smoothstep(1.1, 0.86, lobes) * (0.6 + 0.4 * (1 - std::min(1.0, lobes * lobes)));

    Cut chasma;
    if (distanceKm(at.q, polarPlace(kChasmaBorealeLat, kChasmaBorealeLon, true)) < 560) {
        chasma = chasmaBoreale().at(at.q, dome, fbm3(p * 60, 3, 0.5f, PolarSeeds::northChasma));
    }
    // Troughs break into arcs and stop at the chasma; their bare
    // equator-facing walls show the layers of dust-laden ice.
    double wall = 0, troughDepth = 0;
    if (deposits > 0) {
        double arcs = smoothstep(-0.45, 0.05, fbm3(p * 9, 3, 0.5f, PolarSeeds::northArcs)) * deposits
                      * (1 - std::max(chasma.floor, chasma.wall));
        double az = std::atan2(at.q.y, at.q.x);
        Cut major = northTroughs().at(at.u, az, at.km), minor = northMinorTroughs().at(at.u, az, at.km);
        wall = std::max(major.wall, minor.wall) * arcs;
        troughDepth = std::max(major.depthKm, minor.depthKm) * arcs;
    }
    layers.height[i] += float(std::max(dome, shelf) - troughDepth - chasma.depthKm);

    double edge = lobes, ice = 0;
    if (lobes < 1.45) {
        edge += 0.06 * fbm3(p * 30, 3, 0.5f, PolarSeeds::northEdge)
                + 0.025 * fbm3(p * 120, 2, 0.5f, PolarSeeds::northEdgeDetail);
        ice = northIce(p, edge, wall, chasma);
    }
    layers.ice[i] = std::max(layers.ice[i], float(std::max(ice, korolevIce(at))));
    double dunes = northDunes(at, edge, chasma);
    layers.dark[i] = std::max(layers.dark[i], float(std::max(dunes, 0.35 * wall + 0.2 * chasma.wall)));
    layers.floor[i] = std::max(layers.floor[i], float(0.5 * wall + 0.5 * chasma.wall));
}

void southCapAt(Vec3 p, PlanetLayers& layers, size_t i)
{
    PolarPoint q = polarPlane(p, false);

    // The layered deposits: a broad, faintly lighter dome with Chasma
    // Australe cut into it.
    PolarPoint middle = polarPlace(kSouthDepositsLat, kSouthDepositsLon, false);
    double uDeposits = distanceKm(q, middle) / kSouthDepositsRadiusKm;
    double lobes = uDeposits * (1 + 0.2 * fbm3(p * 4, 4, 0.6f, PolarSeeds::southLobes))
                   + 0.08 * fbm3(p * 15, 3, 0.5f, PolarSeeds::southLobesDetail);
    double deposits = smoothstep(1.05, 0.92, lobes);
    if (deposits > 0) {
        buryUnder(layers, i, p, deposits);
        double dome = kSouthDomeKm * smoothstep(1.06, 0.82, lobes) * (0.6 + 0.4 * (1 - std::min(1.0, lobes * lobes)));
        Cut chasma;
        if (distanceKm(q, polarPlace(kChasmaAustraleLat, kChasmaAustraleLon, false)) < 450) {
            chasma = chasmaAustrale().at(q, dome, fbm3(p * 60, 3, 0.5f, PolarSeeds::southChasma));
        }
        double az = std::atan2(q.y - middle.y, q.x - middle.x);
        Cut scarp = southDepositScarps().at(uDeposits, az, uDeposits * kSouthDepositsRadiusKm);
        double arcs = smoothstep(-0.4, 0.1, fbm3(p * 9, 3, 0.5f, PolarSeeds::southArcs)) * deposits;
        layers.height[i] += float(dome - chasma.depthKm - scarp.depthKm * arcs);
        double tone = 0.6 + 0.25 * fbm3(p * 12, 3, 0.5f, PolarSeeds::southTone)
                      + 0.15 * fbm3(p * 40, 3, 0.5f, PolarSeeds::southToneDetail);
        layers.dust[i] = std::max(layers.dust[i], float(0.3 * deposits * tone));
        layers.floor[i] = std::max(layers.floor[i], float(0.2 * chasma.wall + 0.3 * scarp.wall * arcs));
    }

    // The residual cap: an irregular patch of bright ice, scalloped at its
    // edge and cut by short troughs.
    PolarPoint centre = polarPlace(kSouthCapLat, kSouthCapLon, false);
    double cx = q.x - centre.x, cy = q.y - centre.y;
    if (std::hypot(cx, cy) > 3 * kSouthCapRadiusKm) return;
    // Reaching farther out on the side of the pole, which lies well inside
    // the ice, than on the far side, off which a smaller lobe hangs.
    double outX = centre.x / std::hypot(centre.x, centre.y), outY = centre.y / std::hypot(centre.x, centre.y);
    double out = cx * outX + cy * outY, along = -cx * outY + cy * outX;
    double u = std::min(std::hypot(along / 1.1, out / (out < 0 ? 1.55 : 1.05)), 1.8 * std::hypot(along + 110, out - 70)) / kSouthCapRadiusKm;
    double edge = u * (1 + 0.22 * fbm3(p * 8, 4, 0.6f, PolarSeeds::capEdge))
                  + 0.12 * fbm3(p * 30, 3, 0.5f, PolarSeeds::capEdgeDetail)
                  + 0.05 * fbm3(p * 100, 2, 0.5f, PolarSeeds::capEdgeFine);
    Cut capTrough = southCapTroughs().at(u, std::atan2(cy, cx), std::hypot(cx, cy));
    double ice = smoothstep(1.02, 0.95, edge) * (1 - 0.7 * capTrough.wall);
    // Close up, the ice is pitted ("Swiss cheese").
    ice *= 1 - 0.12 * smoothstep(0.55, 0.8, ridged3(p * 500, 2, 0.5f, PolarSeeds::capPits));
    double fringe = 0.45 * smoothstep(1.15, 1.0, edge) * smoothstep(-0.1, 0.35,
                    fbm3(p * 70, 3, 0.5f, PolarSeeds::capFringe));
    double outliers = 0.5 * smoothstep(1.35, 1.05, edge) * smoothstep(0.4, 0.6,
                      fbm3(p * 45, 3, 0.5f, PolarSeeds::capOutliers));
    layers.ice[i] = std::max(layers.ice[i], float(std::max({ice, fringe, outliers})));
    layers.height[i] -= float(capTrough.depthKm);
}

}  // namespace

void addPolarCaps(PlanetLayers& layers)
{
    const SphereGrid& grid = layers.grid;
    parallelFor(grid.height(), [&](int y) {
        for (int x = 0; x < grid.width(); ++x) {
            Vec3 p = grid.point(x, y);
            size_t i = grid.index(x, y);
            // Everything the caps draw lies within 19 degrees of the north
            // pole and 21 of the south.
            if (p.y > std::cos(19 * kPi / 180)) northCapAt(p, layers, i);
            if (p.y < -std::cos(21 * kPi / 180)) southCapAt(p, layers, i);
        }
    });
}

std::vector<Landmark> polarLandmarks()
{
    std::vector<Landmark> out = {
        {"Planum Boreum", 88.0, 15.0},
        {"Chasma Boreale", kChasmaBorealeLat, kChasmaBorealeLon},
        {"Gemina Lingula", 81.87, 2.59},
        {"Olympia Undae", kOlympiaUndaeLat, kOlympiaUndaeLon},
        {"Planum Australe", -83.9, 160.0},
        {"south residual cap", kSouthCapLat, kSouthCapLon},
        {"Chasma Australe", kChasmaAustraleLat, kChasmaAustraleLon},
    };
    for (const DuneField& f : kDuneFields) out.push_back({f.name, f.lat, f.lon});
    return out;
}
