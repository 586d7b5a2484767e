#include "volcanoes.h"

#include "noise.h"
#include "rng.h"
#include "shaping.h"
#include "terrain.h"

#include <algorithm>
#include <cmath>

namespace {

struct Shield {
    const char* name;
    double lat, lon;     // summit, degrees east
    double radiusKm;     // of the base
    double summitKm;     // elevation of the summit
    double calderaKm;    // radius of the caldera complex
    double calderaDepth; // km
    double cliffKm;      // height of a cliff around the base (0: none)
    double aureole;      // reach of lobate flow-and-slide deposits beyond the base, in radii
};

const Shield kShields[] = {
    {"Olympus Mons", 18.65, 226.2, 300, 21.9, 40, 3.0, 6.0, 2.3},
    {"Ascraeus Mons", 11.8, 255.5, 230, 18.2, 30, 3.4, 0, 0},
    {"Pavonis Mons", 1.5, 247.0, 190, 14.0, 24, 4.5, 0, 0},
    {"Arsia Mons", -8.35, 239.9, 220, 17.8, 55, 1.5, 0, 0},
    {"Alba Mons", 40.5, 250.4, 550, 6.8, 65, 0.5, 0, 0},
    {"Elysium Mons", 25.0, 147.2, 120, 12.6, 7, 0.8, 0, 0},
    {"Hecates Tholus", 32.1, 150.2, 90, 4.8, 6, 0.4, 0, 0},
    {"Albor Tholus", 18.8, 150.4, 80, 4.5, 15, 2.5, 0, 0},
    {"Tharsis Tholus", 13.4, 269.2, 75, 8.0, 18, 2.0, 0, 0},
    {"Apollinaris Mons", -9.3, 174.4, 90, 3.2, 12, 0.4, 0, 0},
};

// A local frame around a summit, for azimuths on the surface.
struct Frame {
    Vec3 centre, east, north;
    explicit Frame(Vec3 c) : centre(c), east(normalize(cross(Vec3{0, 1, 0}, c))), north(cross(c, east)) {}
    double azimuth(Vec3 p) const { return std::atan2(dot(p, north), dot(p, east)); }
};

void addShield(PlanetLayers& layers, const Shield& s, uint64_t seed)
{
    Vec3 centre = areoPoint(s.lat, s.lon);
    Frame frame(centre);
    double radius = kmToAngle(s.radiusKm);
    double rise = s.summitKm - regionalHeight(centre);
    double cliffShare = s.cliffKm / rise;
    // Nested collapse pits: the caldera complex of overlapping craters.
    Rng rng(seed);
    struct Pit {
        Vec3 centre;
        double radius, depth;
    } pits[4];
    for (Pit& pit : pits) {
        double a = rng.range(0, 2 * kPi), d = rng.range(0.0, 0.45) * kmToAngle(s.calderaKm);
        pit.centre = normalize(centre + (frame.east * std::cos(a) + frame.north * std::sin(a)) * d);
        pit.radius = kmToAngle(s.calderaKm) * rng.range(0.45, 0.75);
        pit.depth = s.calderaDepth * rng.range(0.4, 1.0);
    }
    pits[0] = {centre, kmToAngle(s.calderaKm) * 0.9, s.calderaDepth};
    double reach = std::max(1.5, 1 + s.aureole) * radius;
    layers.grid.forEachNear(centre, reach, [&](int x, int y, double angle) {
        Vec3 p = layers.grid.point(x, y);
        double az = frame.azimuth(p);
        Vec3 around{std::cos(az), std::sin(az), 0};
        // Lobate outline where flows ran farther in some directions.
        double lobes = 0.08 * fbm3(around * 1.5 + Vec3{0, 0, s.lon * 0.3}, 2, 0.5f, 45);
        double r0 = angle / radius;
        double r = r0 * (1 - lobes * smoothstep(0.5, 1.0, r0));
        // A broad, gently convex shield merging into the plains at its foot.
        double shape = std::pow(std::max(0.0, 1 - r * r), 2.0);
        double cliff = 0;
        if (s.cliffKm > 0) {
            // A cliff around the base, sheer in places, slumped into a gentler
            // slope in others.
            double slumped = smoothstep(-0.3, 0.3, fbm3(around * 3, 3, 0.5f, 49));
            cliff = 1 - smoothstep(0.9 - 0.08 * slumped, 0.97, r + 0.03 * fbm3(p * 40, 3, 0.5f, 47));
        }
        double h = rise * ((1 - cliffShare) * shape + cliffShare * cliff);
        // Lava flows: small overlapping lobes and terraces on the flanks.
        double flows = fbm3(p * 400, 3, 0.5f, 41) + 0.5 * std::sin(r * 40 + 6 * fbm3(p * 150, 3, 0.5f, 42));
        h += 0.2 * flows * smoothstep(1.05, 0.3, r) * smoothstep(0.0, 0.15, r);
        // Flat-floored pits with steep walls; the deepest wins.
        double pit = 0;
        for (const Pit& q : pits) {
            double d = std::acos(std::clamp(dot(p, q.centre), -1.0, 1.0)) / q.radius;
            pit = std::max(pit, q.depth * (1 - smoothstep(0.85, 1.0, d)));
        }
        h -= pit;
        // The aureole: ridged lobes of slid and spread flank material, in a
        // few great tongues reaching out over the plains.
        if (s.aureole > 0 && r > 0.9) {
            double tongue = smoothstep(-0.1, 0.4, fbm3(around * 1.6 + Vec3{3, 0, 0}, 3, 0.5f, 44));
            double out = 1 + s.aureole * tongue;
            // Arcuate ridges, concentric with the shield, bent by the tongues.
            double furrows = ridged3(Vec3{around.x * 5, around.y * 5, r * 35 + 3 * tongue}, 3, 0.5f, 43);
            h += 1.2 * smoothstep(out, out - 0.3, r) * smoothstep(0.95, 1.05, r) * (0.4 + 0.6 * furrows);
        }
        size_t i = layers.grid.index(x, y);
        layers.height[i] += float(h);
        // Bright dust settles on the high flanks; fresh lava around the foot
        // shows a little darker.
        double flank = smoothstep(1.0, 0.1, r);
        layers.dust[i] = std::max(layers.dust[i], float(0.45 * flank));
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
