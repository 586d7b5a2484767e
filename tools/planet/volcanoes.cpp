#include "tools/planet/volcanoes.h"

#include "tools/lib/noise.h"
#include "tools/lib/rng.h"
#include "tools/lib/shaping.h"
#include "tools/planet/noise_seeds.h"
#include "tools/planet/terrain.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Shield {
    const char* name;
    double lat, lon;     // summit, degrees east
    double radiusKm;     // of the base
    double summitKm;     // elevation of the summit
    double calderaKm;    // radius of the caldera complex
    double calderaDepth; // km
    double cliffKm;      // height of a cliff around the base (0: none)
    bool aureole;        // lobes of slid flank material spread over the plains around it
    double rift;         // how much farther the flanks reach north-east and south-west (share of the radius)
    double darkFlanks = 0;  // how much darker than the plains around the lava of the flanks shows
    double pitKm = 0;           // radius of the largest pit of the caldera (0: nine tenths of the complex)
    double scarpVaries = 0;     // how much the scarp's height changes around the base (share of it)
    double lobed = 0.08;        // how far the outline's lobes reach out and in (share of the radius)
    // The profile from the caldera's rim (0) to the foot (1): 1 - t^flankPower,
    // raised to footPower. A footPower of 1 ends the flanks at their
    // steepest, on a scarp; 2 spreads them into aprons that fade into the
    // plains, a dome whose steepest slope lies halfway down.
    double flankPower = 2, footPower = 2;
};

const Shield kShields[] = {
    // Olympus Mons' caldera is a cluster of six overlapping pits, 80 by 60 km
    // all together, small against the shield; its scarp stands highest in
    // the north-west and west and sinks under later lavas in the east.
    {"Olympus Mons", 18.65, 226.2, 300, 21.9, 45, 3.0, 3.5, true, 0, 0.28, 30, 0.6, 0.15, 1.7, 1},
    // The Tharsis Montes stand on one north-east trending rift; lava aprons
    // spread from the rift zones on their north-east and south-west flanks.
    {"Ascraeus Mons", 11.8, 255.5, 230, 18.2, 30, 3.4, 0, false, 0.35, 0.3},
    {"Pavonis Mons", 1.5, 247.0, 190, 14.0, 24, 4.5, 0, false, 0.4, 0.25},
    {"Arsia Mons", -8.35, 239.9, 220, 17.8, 55, 1.5, 0, false, 0.5, 0.38},
    {"Alba Mons", 40.5, 250.4, 550, 6.8, 65, 0.5, 0, false, 0},
    {"Elysium Mons", 25.0, 147.2, 120, 12.6, 7, 0.8, 0, false, 0},
    {"Hecates Tholus", 32.1, 150.2, 90, 4.8, 6, 0.4, 0, false, 0},
    {"Albor Tholus", 18.8, 150.4, 80, 4.5, 15, 2.5, 0, false, 0},
    {"Tharsis Tholus", 13.4, 269.2, 75, 8.0, 18, 2.0, 0, false, 0},
    {"Apollinaris Mons", -9.3, 174.4, 90, 3.2, 12, 0.4, 0, false, 0},
};

// The lobes of Olympus Mons' aureole: azimuth from east (counter-clockwise,
// degrees), how far from the summit the lobe reaches (in base radii) and its
// half-width (degrees of azimuth). The greatest, Lycus Sulci, runs some
// 750 km north-west; smaller lobes lie north, west and south-west, and east
// of the shield, where later lavas half buried it (Gigas Sulci).
struct Lobe {
    double azimuthDeg, reach, halfWidthDeg;
};
const Lobe kAureole[] = {
    {140, 2.6, 32}, {100, 1.9, 22}, {180, 2.0, 24}, {220, 1.6, 20}, {25, 1.6, 26}, {315, 1.35, 16},
};

double aureoleReach(double azimuth)
{
    double reach = 0;
    for (const Lobe& lobe : kAureole) {
        double d = std::remainder(azimuth * 180 / kPi - lobe.azimuthDeg, 360.0) / lobe.halfWidthDeg;
        reach = std::max(reach, 1 + (lobe.reach - 1) * std::sqrt(std::max(0.0, 1 - d * d)));
    }
    return reach;
}

// A local frame around a summit, for azimuths on the surface.
struct Frame {
    Vec3 centre, east, north;
    // East is where longitude grows: towards -x at the 180 degree meridian.
    explicit Frame(Vec3 c) : centre(c), east(normalize(cross(c, Vec3{0, 1, 0}))), north(cross(east, c)) {}
    double azimuth(Vec3 p) const { return std::atan2(dot(p, north), dot(p, east)); }
};

// Nested collapse pits: the caldera complex of overlapping craters.
struct Pit {
    Vec3 centre;
    double radius, depth;
};
// The smaller pits lie anywhere inside the complex, which is a quarter
// narrower north-south than east-west.
std::vector<Pit> calderaPits(const Shield& s, const Frame& frame, uint64_t seed)
{
    Rng rng(seed);
    double largest = s.pitKm > 0 ? s.pitKm : 0.9 * s.calderaKm;
    std::vector<Pit> pits(6);
    for (Pit& pit : pits) {
        double a = rng.range(0, 2 * kPi), radius = largest * rng.range(0.5, 0.83);
        double d = rng.range(0.0, 1.0) * std::max(0.0, s.calderaKm - radius);
        pit.centre = normalize(frame.centre + (frame.east * std::cos(a) + frame.north * (0.75 * std::sin(a))) * kmToAngle(d));
        pit.radius = kmToAngle(radius);
        pit.depth = s.calderaDepth * rng.range(0.4, 1.0);
    }
    pits[0].radius = kmToAngle(largest);
    pits[0].depth = s.calderaDepth;
    return pits;
}

// Flat-floored pits with steep walls; the deepest wins.
double pitDepth(const std::vector<Pit>& pits, Vec3 p)
{
    double pit = 0;
    for (const Pit& q : pits) {
        double d = std::acos(std::clamp(dot(p, q.centre), -1.0, 1.0)) / q.radius;
        pit = std::max(pit, q.depth * (1 - smoothstep(0.7, 1.0, d)));
    }
    return pit;
}

// A cliff around the base (0 beyond it, 1 above it), sheer in places,
// slumped into a gentler slope in others, its edge scalloped by the slides
// that fed the aureole; later lavas poured over it on the east and buried it.
double baseCliff(Vec3 p, Vec3 around, double az, double r)
{
    double slumped = smoothstep(-0.3, 0.3, fbm3(around * 3, 3, 0.5f, VolcanoSeeds::cliffSlumped));
    double buried = 0.6 * smoothstep(0.3, 0.9, std::cos(az - 0.35))
                    * smoothstep(0.0, 0.4, fbm3(around * 4, 2, 0.5f, VolcanoSeeds::cliffBuried));
    double edge = r + 0.025 * fbm3(p * 40, 3, 0.5f, VolcanoSeeds::cliffEdge)
                  + 0.02 * ridged3(around * 12, 2, 0.5f, VolcanoSeeds::cliffScallops);
    double cliff = (1 - buried) * (1 - smoothstep(0.9 - 0.06 * slumped, 0.97, edge));
    return cliff + buried * (1 - smoothstep(0.8, 1.05, edge));
}

// The aureole: ridged lobes of slid and spread flank material, in a few
// great tongues reaching out over the plains; r in base radii.
double aureoleHeight(Vec3 p, Vec3 around, double az, double r)
{
    double out = aureoleReach(az) + 0.2 * fbm3(p * 40, 3, 0.5f, VolcanoSeeds::aureoleReach)
                 + 0.06 * fbm3(p * 150, 2, 0.5f, VolcanoSeeds::aureoleFront);
    // Arcuate ridges and troughs, concentric with the shield and bent where
    // the sheet spread unevenly, in blocks broken by furrows.
    double bend = fbm3(p * 30, 2, 0.5f, VolcanoSeeds::aureoleBend);
    double arcs = ridged3(Vec3{around.x * 2.5, around.y * 2.5, r * 14 + bend}, 3, 0.5f, VolcanoSeeds::aureoleArcs);
    double blocks = smoothstep(-0.3, 0.2, fbm3(p * 220, 2, 0.5f, VolcanoSeeds::aureoleBlocks));
    // The sheet is thickest under the scarp and thins towards its lobate
    // front.
    double thickness = smoothstep(out, out - 0.6, r) * smoothstep(0.95, 1.05, r);
    double front = smoothstep(out, out - 0.05, r);
    return front * (0.3 + 1.2 * thickness) * (0.4 + 1.2 * arcs * blocks);
}

void addShield(PlanetLayers& layers, const Shield& s, uint64_t seed)
{
    Frame frame(areoPoint(s.lat, s.lon));
    double radius = kmToAngle(s.radiusKm);
    double rise = s.summitKm - regionalHeight(frame.centre);
    std::vector<Pit> pits = calderaPits(s, frame, seed);
    double reach = (s.aureole ? 2.7 : 1.5) * (1 + s.rift) * radius;
    layers.grid.forEachNear(frame.centre, reach, [&](int x, int y, double angle) {
        Vec3 p = layers.grid.point(x, y);
        double az = frame.azimuth(p);
        Vec3 around{std::cos(az), std::sin(az), 0};
        // Lobate outline where flows ran farther in some directions.
        Vec3 seedShift{0, 0, s.lon * 0.3};
        double lobes = s.lobed * (fbm3(around * 1.5 + seedShift, 2, 0.5f, VolcanoSeeds::lobes)
                                  + 0.25 * fbm3(around * 3 + seedShift, 2, 0.5f, VolcanoSeeds::lobes));
        double r0 = angle / (radius * (1 + s.rift * std::pow(std::cos(az - kPi / 4), 4)));
        double r = r0 * (1 - lobes * smoothstep(0.5, 1.0, r0));
        // A broad shield of gentle flanks falling from the caldera's rim to
        // its foot, steeper on the lower flanks than near the summit, and
        // where no scarp ends it, fading into the plains on long aprons: a
        // cone's flanks, steepest at the top, would read from afar as a
        // pointed cone with a pit, and flanks that end at their steepest
        // without a scarp as the rim of a crater.
        double rim = kmToAngle(s.calderaKm) / radius;
        double fall = std::pow(std::clamp((r - rim) / (1 - rim), 0.0, 1.0), s.flankPower);
        double shape = std::pow(1 - fall, s.footPower);
        double cliff = s.cliffKm > 0 ? baseCliff(p, around, az, r) : 0;
        // The scarp is highest facing west-north-west and lowest facing
        // east, uneven in between.
        double scarpKm = s.cliffKm * (1 + s.scarpVaries * (0.7 * std::cos(az - 2.7)
                                      + 0.5 * fbm3(around * 2, 2, 0.5f, VolcanoSeeds::scarpHeight)));
        double cliffShare = scarpKm / rise;
        double h = rise * ((1 - cliffShare) * shape + cliffShare * cliff);
        // Lava flows: small overlapping lobes and terraces on the flanks.
        double flows = fbm3(p * 400, 3, 0.5f, VolcanoSeeds::flows)
                       + 0.5 * std::sin(r * 40 + 6 * fbm3(p * 150, 3, 0.5f, VolcanoSeeds::terraces));
        h += 0.2 * flows * smoothstep(1.05, 0.3, r) * smoothstep(0.0, 0.15, r);
        h -= pitDepth(pits, p);
        if (s.aureole && r > 0.9) h += aureoleHeight(p, around, az, r);
        size_t i = layers.grid.index(x, y);
        layers.height[i] += float(h);
        // The lava of the flanks holds less dust than the plains around, so
        // that from afar a shield is a darker disc streaked along its flows,
        // as dark up to the caldera, which shows as a small darker spot on
        // top, and fading slowly into the plains at its foot: a pale summit,
        // or a dark disc with a sharp edge, would read as a crater.
        double flank = smoothstep(1.25, 0.55, r);
        double caldera = 1 - smoothstep(rim * 0.7, rim * 1.1, r);
        Vec3 alongFlows{around.x * 7, around.y * 7, r * 4};
        double streaks = 0.8 + 0.2 * fbm3(alongFlows, 3, 0.5f, VolcanoSeeds::flankStreaks);
        layers.dark[i] = std::max(layers.dark[i], float(s.darkFlanks * flank * streaks + 0.15 * caldera));
        layers.young[i] = std::max(layers.young[i], float(smoothstep(1.3, 0.8, r)));
    });
}

}  // namespace

void addVolcanoes(PlanetLayers& layers)
{
    uint64_t seed = 0x5EED0600;
    for (const Shield& s : kShields) addShield(layers, s, seed++);
}

std::vector<Landmark> volcanoLandmarks()
{
    std::vector<Landmark> out;
    for (const Shield& s : kShields) out.push_back({s.name, s.lat, s.lon});
    return out;
}
