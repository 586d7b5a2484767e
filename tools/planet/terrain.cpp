#include "tools/planet/terrain.h"

#include "tools/lib/cell_noise.h"
#include "tools/lib/noise.h"
#include "tools/lib/parallel.h"
#include "tools/lib/rng.h"
#include "tools/lib/shaping.h"
#include "tools/planet/areography.h"
#include "tools/planet/noise_seeds.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The latitude of the highland edge by east longitude: far north across
// Arabia (the fretted mensae of Deuteronilus and Protonilus), down past
// Isidis to the equator along Aeolis and Zephyria, under the Tharsis lavas,
// and back north around Chryse and Mawrth.
struct BoundaryPoint {
    double lat, lon;
};
const BoundaryPoint kBoundary[] = {
    {38, 0},   {43, 20},  {44, 45},   {32, 65},   {22, 80},   {10, 95},   {5, 120},
    {-3, 140}, {0, 160},  {-5, 180},  {-6, 200},  {-2, 215},  {8, 235},   {22, 255},
    {22, 275}, {17, 290}, {10, 305},  {8, 320},   {18, 335},  {24, 345},  {38, 360},
};

double boundaryLatitude(double lon)
{
    for (size_t i = 0; i + 1 < std::size(kBoundary); ++i) {
        const BoundaryPoint &a = kBoundary[i], &b = kBoundary[i + 1];
        if (lon <= b.lon) return a.lat + (b.lat - a.lat) * smoothstep(a.lon, b.lon, lon);
    }
    return kBoundary[0].lat;
}

// Broad swells and hollows of the crust, in km at their centres.
struct Swell {
    double lat, lon, radiusDeg, heightKm;
};
const Swell kSwells[] = {
    {-2, 252, 24, 6.5},   // Tharsis
    {-14, 258, 9, 1.5},   // Syria Planum, the rise's high shoulder
    {-30, 275, 14, 1.0},  // Thaumasia highlands
    {-15, 282, 9, 2.0},   // Sinai and Solis Plana, the plateau south of the canyon
    {38, 250, 13, 1.5},   // the base of Alba Mons
    {24, 146, 9, 3.5},    // Elysium
    {20, 20, 26, -1.6},   // Arabia Terra slopes down to the north
    {-35, 175, 25, 1.2},  // the high terrae of Sirenum and Cimmeria
    {-60, 30, 30, 0.8},   // Noachis
};

double swellAt(Vec3 p, const Swell& s)
{
    double angle = std::acos(std::clamp(dot(p, areoPoint(s.lat, s.lon)), -1.0, 1.0)) * 180 / kPi;
    return s.heightKm * std::exp(-std::pow(angle / s.radiusDeg, 2));
}

double boundaryOffset(Vec3 p)
{
    double lat, lon;
    areoCoords(p, lat, lon);
    // The edge wanders a few degrees around its course.
    return boundaryLatitude(lon) + 3.0 * fbm3(p * 3, 4, 0.5f, TerrainSeeds::edgeWander) - lat;
}

const double kLowlands = -4.3, kHighlands = 1.3;

// The Tharsis lavas buried the edge where they spread over it.
double buried(Vec3 p) { return smoothstep(1.5, 3.5, swellAt(p, kSwells[0])); }

// How much of the highland stands at a point near its edge (0..1). The edge
// is not a line but a belt, a few hundred kilometres wide, where the
// highland breaks up: a broad slope down to the plains, cut by flat-floored
// valleys into flat-topped mesas, the mesas lower, smaller and fewer
// northwards until only scattered knobs stand on the plains. The belt is
// widest along the mensae of Deuteronilus and Protonilus and along Aeolis;
// around Chryse, where the floods crossed it, only the slope is left. The
// remnants' sides are spread over a few texels of the maps, so that from
// afar they read as broken ground, not as outlines.
double beltHighland(Vec3 p, double offset, double lon)
{
    if (offset > 9) return 1;
    if (offset < -16) return 0;
    double mensae = std::max({smoothstep(90, 70, lon), smoothstep(115, 125, lon) * smoothstep(165, 150, lon),
                              smoothstep(325, 345, lon)});
    double chryse = smoothstep(280, 292, lon) * smoothstep(335, 322, lon);
    // Degrees from the highland's side of the belt to the last knobs:
    // about 250 km, and 450 km along the mensae.
    // The belt's width changes along the edge, so that it does not read as
    // one even band.
    double width = (4.0 + 3.5 * mensae) * (0.55 + 0.9 * smoothstep(-0.4, 0.4, fbm3(p * 2.5, 3, 0.5f, TerrainSeeds::erosion)));
    // 0 at the edge's course, -1 at the belt's far side, wandering.
    double across = (offset + 1.5 * fbm3(p * 14, 4, 0.55f, TerrainSeeds::scarpEdge)) / width;
    // The valley floors between the remnants, falling to the plains.
    double slope = smoothstep(-0.7, 0.8, across);
    // The highland still stands where the edge's course, bitten into by
    // broad bays and cut up by valleys of every width, leaves it: near the
    // highland one plateau with valleys running into it, farther out mesas
    // of every size, fewer and smaller northwards. Its sides are spread over
    // a few texels, so that from afar it reads as broken ground, not as a
    // pattern of outlines.
    double bays = 0.9 * fbm3(p * 6, 3, 0.5f, TerrainSeeds::embayments);
    double breakup = 0.75 * fbm3(p * 35, 4, 0.6f, TerrainSeeds::mesas);
    double stands = smoothstep(-0.06, 0.06, 0.6 * across + 0.3 + bays + breakup);
    // Mesas stand up to two kilometres above the valleys, lower northwards.
    double rise = std::min(1 - slope, 0.34 * (0.6 + 0.4 * smoothstep(-1.0, 0.0, across)));
    double mesas = slope + rise * stands;
    // Knobs: small, rounded remnants beyond the mesas.
    double knobField = smoothstep(-1.05, -0.75, across) * smoothstep(0.1, -0.3, across);
    double knobs = 0;
    if (knobField > 0) {
        CellSample knob = cells3(p * (kPlanetRadius / 14), 0x5EED0101);
        knobs = knob.id < 0.3 * knobField ? slope + 0.1 * smoothstep(0.05, 0.45, knob.edge) : 0;
    }
    double remnants = std::max({slope, mesas, knobs});
    return slope + (remnants - slope) * (1 - chryse);
}

}  // namespace

double highlandAt(Vec3 p) { return std::max(buried(p), smoothstep(-2.0, 2.0, boundaryOffset(p))); }

double regionalHeight(Vec3 p)
{
    double h = kLowlands + (kHighlands - kLowlands) * highlandAt(p);
    // The plains deepen towards the north pole.
    h -= 0.8 * smoothstep(40, 75, 90 - std::acos(std::clamp(p.y, -1.0, 1.0)) * 180 / kPi);
    for (const Swell& s : kSwells) h += swellAt(p, s);
    return h;
}

namespace {

// Ghost craters: the rims of old craters buried by the plains' lavas and
// sediments, showing only as faint rings and shallow hollows.
void addGhostCraters(PlanetLayers& layers)
{
    Rng rng(0x5EED0110);
    for (int k = 0; k < 260; ++k) {
        Vec3 centre = normalize(Vec3{rng.range(-1, 1), rng.range(-1, 1), rng.range(-1, 1)});
        double radius = kmToAngle(rng.range(20, 90)), rim = rng.range(0.12, 0.3);
        if (highlandAt(centre) > 0.1 || centre.y < -0.2) continue;
        layers.grid.forEachNear(centre, radius * 1.3, [&](int x, int y, double angle) {
            size_t i = layers.grid.index(x, y);
            Vec3 p = layers.grid.point(x, y);
            double r = angle / radius + 0.04 * fbm3(p * 200, 2, 0.5f, TerrainSeeds::ghostRim);
            double strength = 0.6 + 0.4 * fbm3(p * 120, 2, 0.5f, TerrainSeeds::ghostRing);
            double ring = std::exp(-std::pow((r - 1) / 0.07, 2)) * strength;
            double hollow = 1 - smoothstep(0.7, 1.0, r);
            layers.height[i] += float((rim * ring - 0.5 * rim * hollow) * (1 - highlandAt(p)));
        });
    }
}

}  // namespace

void addTerrain(PlanetLayers& layers)
{
    const SphereGrid& grid = layers.grid;
    parallelFor(grid.height(), [&](int y) {
        for (int x = 0; x < grid.width(); ++x) {
            Vec3 p = grid.point(x, y);
            size_t i = grid.index(x, y);
            double offset = boundaryOffset(p);
            double lat, lon;
            areoCoords(p, lat, lon);
            double highland = std::max(buried(p), beltHighland(p, offset, lon));
            double h = regionalHeight(p) + (kHighlands - kLowlands) * (highland - highlandAt(p));
            // Lava plains of the rises are young and smooth.
            double young = smoothstep(1.2, 3.5, swellAt(p, kSwells[0]) + swellAt(p, kSwells[4]));
            layers.young[i] = float(young);
            double rugged = (0.2 + 0.8 * highland) * (1 - 0.7 * young);
            h += rugged * (1.1 * fbm3(p * 6, 5, 0.5f, TerrainSeeds::rolling)
                           + 0.5 * ridged3(p * 25, 4, 0.5f, TerrainSeeds::ridges) - 0.25);
            h += rugged * 0.7 * (ridged3(p * 70, 4, 0.5f, TerrainSeeds::rough) - 0.3);
            // Wrinkle ridges on the smooth plains: thin, sinuous, low.
            double wrinkles = std::pow(ridged3(p * 30, 2, 0.5f, TerrainSeeds::wrinkles), 6.0);
            h += 0.35 * (1 - rugged) * wrinkles;
            h += 0.25 * (0.4 + 0.6 * highland) * fbm3(p * 90, 4, 0.55f, TerrainSeeds::grain);
            // Knobs, small hollows and worn crater rims a few km across: the
            // grain a viewer sees close in.
            h += 0.65 * (0.4 + 0.6 * highland) * (1 - 0.5 * young) * fbm3(p * 180, 3, 0.6f, TerrainSeeds::fineGrain);
            layers.height[i] = float(h);
        }
    });
    addGhostCraters(layers);
}
