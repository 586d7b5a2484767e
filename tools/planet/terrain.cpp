#include "terrain.h"

#include "areography.h"
#include "noise.h"
#include "parallel.h"
#include "shaping.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The latitude of the highland edge by east longitude: far north across
// Arabia (the fretted mensae of Deuteronilus and Protonilus), down past
// Isidis to the equator along Aeolis and Zephyria, under the Tharsis lavas,
// and back north around Chryse and Mawrth.
struct BoundaryPoint {
    double lon, lat;
};
const BoundaryPoint kBoundary[] = {
    {0, 38},   {20, 43},  {45, 44},   {65, 32},   {80, 22},   {95, 10},   {120, 5},
    {140, -3}, {160, 0},  {180, -5},  {200, -6},  {215, -2},  {235, 8},   {255, 22},
    {275, 22}, {290, 17}, {305, 10},  {320, 8},   {335, 18},  {345, 24},  {360, 38},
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
    return boundaryLatitude(lon) + 3.0 * fbm3(p * 3, 4, 0.5f, 1) - lat;
}

const double kLowlands = -4.3, kHighlands = 1.3;

// The Tharsis lavas buried the edge where they spread over it.
double buried(Vec3 p) { return smoothstep(1.5, 3.5, swellAt(p, kSwells[0])); }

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

void addTerrain(PlanetLayers& layers)
{
    const SphereGrid& grid = layers.grid;
    parallelFor(grid.height(), [&](int y) {
        for (int x = 0; x < grid.width(); ++x) {
            Vec3 p = grid.point(x, y);
            size_t i = grid.index(x, y);
            double offset = boundaryOffset(p);
            // Along the edge the highland breaks up into flat-topped mesas and
            // knobs standing on the plains: fretted terrain.
            // Strongest in the mensae of Deuteronilus, Protonilus and
            // Nilosyrtis and along Aeolis; elsewhere a plain, eroded scarp.
            double lat, lon;
            areoCoords(p, lat, lon);
            double mensae = std::max({smoothstep(90, 70, lon), smoothstep(115, 125, lon) * smoothstep(165, 150, lon),
                                      smoothstep(345, 355, lon)});
            double fret = std::exp(-std::pow(offset / (2.0 + 3.0 * mensae), 2)) * (0.25 + 0.75 * mensae);
            double edge = offset + fret * (4.0 * fbm3(p * 14, 4, 0.55f, 2) + 2.0 * fbm3(p * 55, 3, 0.5f, 4));
            double scarp = 1.0 + 1.5 * (1 - mensae);
            double highland = std::max(buried(p), smoothstep(-scarp, scarp, edge));
            double h = regionalHeight(p) + (kHighlands - kLowlands) * (highland - highlandAt(p));
            // Lava plains of the rises are young and smooth.
            double young = smoothstep(1.2, 3.5, swellAt(p, kSwells[0]) + swellAt(p, kSwells[4]));
            layers.young[i] = float(young);
            double rugged = (0.2 + 0.8 * highland) * (1 - 0.7 * young);
            h += rugged * (1.1 * fbm3(p * 6, 5, 0.5f, 3) + 0.5 * ridged3(p * 25, 4, 0.5f, 5) - 0.25);
            h += rugged * 0.7 * (ridged3(p * 70, 4, 0.5f, 8) - 0.3);
            // Wrinkle ridges on the smooth plains: thin, sinuous, low.
            double wrinkles = std::pow(ridged3(p * 30, 2, 0.5f, 6), 6.0);
            h += 0.35 * (1 - rugged) * wrinkles;
            h += 0.25 * fbm3(p * 90, 4, 0.55f, 7);
            layers.height[i] = float(h);
        }
    });
}
