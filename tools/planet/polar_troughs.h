// The cuts into the polar layered deposits: the troughs that spiral out from
// the middle of a cap, and the broad canyons (chasmata) that reach into it
// from its edge. Both are worked out on the plane seen from straight above
// the pole, where "spirals counterclockwise" has its everyday meaning.
#pragma once

#include "tools/lib/shaping.h"
#include "tools/lib/vec3.h"
#include "tools/planet/planet_layers.h"

#include <cstdint>
#include <vector>

constexpr double kKmPerDegree = kPlanetRadius * kPi / 180;

// A place on the azimuthal equidistant plane seen from above a pole: km from
// the pole, x and y turned so that angles grow counterclockwise as the
// viewer above that pole sees them (eastwards above the north pole,
// westwards above the south pole).
struct PolarPoint {
    double x, y;
};
PolarPoint polarPlane(Vec3 p, bool north);
PolarPoint polarPlace(double lat, double lon, bool north);

// What the cuts do at one place.
struct Cut {
    double depthKm = 0;  // how far the ground is lowered
    double wall = 0;     // 0..1: the bare wall of layered ice and dust
    double floor = 0;    // 0..1: the floor of a canyon
    double reach = 0;    // along a canyon: 0 at its mouth .. 1 at its head
};

// A set of troughs, each an arc of a spiral that winds `sense` (+1
// counterclockwise, -1 clockwise seen from above the pole) as it goes out,
// laid out on radii normalised to the cap's edge (u = 1) and azimuths in
// radians. Their spacing, lengths and widths are uneven, as on the real caps.
class SpiralTroughs {
public:
    struct Layout {
        int count;
        double sense;
        double innerU, outerU;        // where troughs may lie
        double minLengthU, maxLengthU;  // how far out each one reaches
        double turnsPerU;             // how tightly they wind
        double widthKm, depthKm;      // typical steep-wall width and depth
        double spacingU;              // closest approach of two troughs
        uint64_t seed;
    };
    explicit SpiralTroughs(const Layout& layout);

    // The troughs at normalised radius `u`, azimuth `az`, `km` from the
    // cap's centre. Each trough's steep wall faces the equator, away from
    // the centre: sunlit, it has lost its ice and shows its layers; the
    // opposite slope is long and gentle.
    Cut at(double u, double az, double km) const;

private:
    struct Trough {
        double az0, u0, u1, twist, steepKm, gentleKm, depthKm, wobble, wobblePhase;
        double axis(double u) const;
    };
    double sense_;
    std::vector<Trough> troughs_;
};

// A canyon cut into the deposits from the edge of a cap: a curved course on
// the polar plane from the mouth to the head, opening out like a funnel
// towards the mouth, its floor lowered by `depthShare` of the deposits'
// height at the mouth and somewhat less at the head.
class Chasma {
public:
    Chasma(PolarPoint mouth, PolarPoint bend, PolarPoint head, double mouthHalfWidthKm, double headHalfWidthKm,
           double depthShare);

    // `rough` (about -1..1) frays the walls.
    Cut at(PolarPoint q, double plateauKm, double rough) const;

private:
    std::vector<PolarPoint> course_;  // from the mouth (and a little beyond it) to the head
    double mouthHalfWidth_, headHalfWidth_, depthShare_;
};
