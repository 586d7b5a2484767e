#include "tools/planet/craters.h"

#include "tools/lib/noise.h"
#include "tools/lib/rng.h"
#include "tools/lib/shaping.h"
#include "tools/planet/noise_seeds.h"
#include "tools/planet/terrain.h"
#include "tools/planet/wind.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

// A wind streak behind a crater: a tail of sand (dark) or dust (bright)
// that the wind sweeps from the rim or lays down in its lee.
struct Streak {
    double tone = 0;    // darkness (> 0) or brightness (< 0); 0: none
    double turn = 0;    // radians from the prevailing wind
    double length = 0;  // in crater radii
    double fan = 0;     // how fast it widens downwind
};

struct Crater {
    Vec3 centre;
    double radius;     // radians
    double freshness;  // 0 worn almost flat .. 1 fresh
    double dunes;      // darkness of the dune field on its floor
    Streak streaks[2]; // the prevailing wind's, and one left by another season's wind
    double depth;      // depth relative to the usual one for its size
    double rim;        // rim height relative to the usual one
    double ejecta;     // brightness (> 0) or darkness (< 0) of the ejecta blanket
    double fill;       // bright dust (> 0) or dark sand (< 0) on an old floor
    double breach = -1; // azimuth (radians clockwise from north) where a channel cut the rim; < 0: none
};

// The height profile at r = distance / radius, in units of the crater's depth.
double craterProfile(double r, double radiusKm, double freshness, double rimScale)
{
    // Small craters are simple bowls; large ones have flat floors and central
    // peaks and are relatively shallower.
    // Seen from afar a crater is a hollow: its floor lies well below the
    // plain, its inner wall is steep and long, its rim stands low and the
    // outer flank falls gently into ejecta that fade outwards. A high, sharp
    // rim over a shallow floor reads at a few texels as a ring of bumps.
    double complexity = smoothstep(8.0, 30.0, radiusKm);
    double rimHeight = (0.05 + 0.12 * freshness) * rimScale;
    // Worn craters are filled in and their rims slumped outwards.
    double rimWidth = 0.55 + 0.6 * (1 - freshness);
    double h;
    if (r < 1) {
        double bowl = -1 + (1 + rimHeight) * std::pow(r, 2.0 - freshness * 0.5);
        double floorRadius = 0.5 * complexity;
        double flat = -0.8 + (0.8 + rimHeight) * smoothstep(floorRadius, 1.0, r);
        h = bowl + (flat - bowl) * complexity;
        h += complexity * freshness * 0.4 * std::exp(-std::pow(r / 0.13, 2));
        h = std::max(h, -1.0 + (1 - freshness) * 0.6);  // infilled floors
    } else {
        // The ejecta blanket thins away from the rim.
        h = rimHeight * std::exp(-(r - 1) / rimWidth) * smoothstep(3.0, 1.0, r);
    }
    return h * (0.35 + 0.65 * freshness);
}

// The texel of the grid whose centre is nearest to the unit vector p.
size_t texelAt(const SphereGrid& grid, Vec3 p)
{
    double u = std::atan2(-p.x, p.z) / (2 * kPi);
    if (u < 0) u += 1;
    double v = std::acos(std::clamp(p.y, -1.0, 1.0)) / kPi;
    int x = std::min(grid.width() - 1, int(u * grid.width()));
    int y = std::min(grid.height() - 1, int(v * grid.height()));
    return grid.index(x, y);
}

// Streaks cluster: some plains are combed with them, others have none. On the
// dark lands the wind mostly lays bright dust in the lee of craters, on the
// dusty lands it mostly sweeps dark sand out of them; a second, fainter
// streak at another angle is the mark of another season's wind.
void addStreaks(Crater& crater, double tone, Rng& rng)
{
    double chance = 0.55 * smoothstep(-0.3, 0.3, fbm3(crater.centre * 6.0, 3, 0.5f, CraterSeeds::streakChance));
    double darkChance = tone > 0.3 ? 0.25 : tone < -0.1 ? 0.8 : 0.55;
    bool dark = rng.uniform() < darkChance;
    bool streaked = rng.uniform() < chance;
    bool second = rng.uniform() < 0.3;
    for (Streak& streak : crater.streaks) {
        streak.tone = (dark ? 1 : -1) * rng.range(0.25, 0.75);
        streak.turn = rng.range(-0.25, 0.25);
        streak.length = rng.range(2.5, 8.0);
        streak.fan = rng.range(0.03, 0.15);
        dark = !dark;
    }
    Streak& other = crater.streaks[1];
    other.turn += (rng.uniform() < 0.5 ? -1 : 1) * rng.range(0.5, 1.3);
    other.length *= 0.6;
    other.tone *= 0.7;
    if (!second) other.tone = 0;
    if (!streaked) crater.streaks[0].tone = other.tone = 0;
    // Bright tails on the dark lands are faint: the dust lies thin there.
    for (Streak& streak : crater.streaks) {
        if (streak.tone < 0) streak.tone *= 1 - 0.6 * smoothstep(0.2, 0.6, tone);
    }
}

std::vector<Crater> craterPopulation(const PlanetLayers& layers, const AlbedoChart& chart, uint64_t seed,
                                     double smallestRadius)
{
    Rng rng(seed), streakRng(seed ^ 0x57EA4ull);
    std::vector<Crater> craters;
    // Cumulative counts follow N(> r) ~ r^-1.7 from the smallest the maps can
    // show up to radii of about 250 km, so that the old ground is crowded
    // with large, overlapping craters; about half of the candidates survive
    // the resurfacing below.
    const double largest = 250.0 / kPlanetRadius, fifty = 50.0 / kPlanetRadius, slope = 1.7;
    const int count = int(1300 * std::pow(smallestRadius / fifty, -slope));
    for (int i = 0; i < count; ++i) {
        double z = rng.range(-1, 1), a = rng.range(0, 2 * kPi), s = std::sqrt(1 - z * z);
        Crater crater;
        crater.centre = {s * std::cos(a), z, s * std::sin(a)};
        // Inverse of the power law between the two radii.
        double t = rng.uniform();
        crater.radius = smallestRadius / std::pow(1 - t * (1 - std::pow(smallestRadius / largest, slope)), 1 / slope);
        double radiusKm = crater.radius * kPlanetRadius;
        // Small craters wear away fastest: most of them are soft hollows.
        double small = smoothstep(30.0, 10.0, radiusKm);
        crater.freshness = std::pow(rng.uniform(), 1.8 + 1.5 * small);
        // Some old craters are ghosts, buried to their rims.
        if (rng.uniform() < 0.3) crater.freshness *= 0.25;
        // Dark sand gathers on crater floors in the dark regions; what the
        // wind draws behind them depends on the ground too (addStreaks).
        double tone = chart.toneAt(crater.centre);
        // Both draws are made whatever the ground, so that redrawing the
        // chart does not reshuffle every crater after this one.
        double duneChance = rng.uniform(), duneDarkness = rng.range(0.3, 0.8);
        crater.dunes = duneChance < 0.15 + 0.6 * smoothstep(0.1, 0.6, tone) ? duneDarkness : 0.0;
        addStreaks(crater, tone, streakRng);
        // Below a few texels across, dune spots and streaks would be specks
        // and thin dark lines, not shapes.
        double shown = smoothstep(10.0, 24.0, radiusKm);
        crater.dunes *= shown;
        for (Streak& streak : crater.streaks) streak.tone *= shown;
        crater.depth = rng.range(0.55, 1.25);
        crater.rim = rng.range(0.5, 1.5);
        // Fresh craters throw out bright or dark material.
        crater.ejecta = crater.freshness > 0.55 ? rng.range(0.0, 0.25) : 0.0;
        crater.fill = crater.freshness < 0.3 ? rng.range(-0.4, 0.5) : 0.0;
        // On the dust-blanketed lands the dust fills the old floors and
        // buries most of the dunes; some dark floors still show through.
        if (tone < -0.2) {
            crater.fill = std::fabs(crater.fill);
            crater.dunes *= 0.45;
        }
        if (crater.fill < 0) crater.fill *= shown;
        // Within the dark markings the wind keeps the floors as dark as the
        // plains around them: a dusty floor there is a faint spot, not a
        // bright freckle.
        if (crater.fill > 0) crater.fill *= 1 - 0.75 * smoothstep(0.2, 0.6, tone);
        crater.ejecta *= 1 - 0.6 * smoothstep(0.2, 0.6, tone);
        // The northern plains and the young lava of the rise were resurfaced:
        // most of their craters are gone. Elsewhere craters gather in old,
        // battered patches.
        double highland = 0.1 + 0.9 * highlandAt(crater.centre);
        double patches = smoothstep(-0.35, 0.35, fbm3(crater.centre * 3.0, 4, 0.55f, CraterSeeds::patches));
        double keep = (0.06 + 0.94 * highland) * (0.25 + 0.75 * patches);
        keep *= 1 - 0.9 * layers.young[texelAt(layers.grid, crater.centre)];
        if (rng.uniform() > keep) continue;
        craters.push_back(crater);
    }
    return craters;
}

// How far the rim is worn through at p (0..1): in places on old craters, and
// where a channel breached it.
double rimGap(const Crater& crater, Vec3 p, double wear, Vec3 north, Vec3 east)
{
    Vec3 towards = normalize(p - crater.centre * dot(p, crater.centre));
    double gap = wear * smoothstep(-0.1, 0.25, noise3(towards * 1.5 + crater.centre * 7.0, CraterSeeds::breaches));
    if (crater.breach >= 0) {
        double azimuth = std::atan2(dot(towards, east), dot(towards, north));
        double off = std::remainder(azimuth - crater.breach, 2 * kPi);
        gap = std::max(gap, smoothstep(0.35, 0.12, std::fabs(off)));
    }
    return gap;
}

// The strength (0..1) of the crater's k-th wind streak at p, running along
// `tail`: widening downwind with ragged sides, fading out along its length
// and broken into patches.
double streakAt(const Crater& crater, int k, Vec3 tail, Vec3 p, double outline)
{
    const Streak& streak = crater.streaks[k];
    Vec3 offset = (p - crater.centre) * (1.0 / crater.radius);
    double along = dot(offset, tail), across = length(offset - tail * along);
    if (along < 0.3) return 0;
    double width = 0.65 + streak.fan * along;
    double ragged = 1 + 0.35 * noise3(p * (outline * 0.6), CraterSeeds::streakSides + k);
    return smoothstep(0.3, 1.2, along) * smoothstep(streak.length, streak.length * 0.3, along)
           * std::exp(-std::pow(across / (width * ragged), 2))
           * (0.7 + 0.3 * noise3(p * (outline * 0.2), CraterSeeds::streakBreaks + k));
}

// The ejecta blanket, patchy and thinning outwards, and the floor's fill;
// r in crater radii.
void addEjectaAndFill(PlanetLayers& layers, size_t i, const Crater& crater, Vec3 p, double r, double outline)
{
    if (crater.ejecta != 0 && r > 0.9) {
        double blanket = std::exp(-(r - 1) / 0.6) * (0.6 + 0.4 * noise3(p * (outline * 2), CraterSeeds::ejecta));
        float amount = float(std::fabs(crater.ejecta) * blanket);
        Field& layer = crater.ejecta > 0 ? layers.dust : layers.dark;
        layer[i] = std::max(layer[i], amount);
    }
    if (crater.fill != 0 && r < 0.85) {
        float amount = float(std::fabs(crater.fill) * smoothstep(0.85, 0.5, r));
        Field& layer = crater.fill > 0 ? layers.dust : layers.dark;
        layer[i] = std::max(layer[i], amount);
    }
}

void stampCrater(PlanetLayers& layers, const Crater& crater)
{
    const SphereGrid& grid = layers.grid;
    double radiusKm = crater.radius * kPlanetRadius;
    // Bowls are a fifth as deep as they are wide, large craters only a few
    // km; on a map whose texels are kilometres wide and whose relief is
    // exaggerated, walls that steep read as bubbles, so the walls keep to the
    // gentle slopes that kilometre-wide texels average them to.
    double depth = crater.depth * std::min({0.4 * radiusKm, 1.3 * std::pow(radiusKm, 0.42), 5.0, 0.035 * radiusKm});
    double outline = 3.0 / crater.radius;
    // Old rims are worn through in places: there the floor runs out past the
    // rim and rises gently to the plain, as where a channel breached it.
    double wear = smoothstep(0.75, 0.3, crater.freshness);
    double floorLevel = craterProfile(0.3, radiusKm, crater.freshness, crater.rim);
    Vec3 north = normalize(Vec3{0, 1, 0} - crater.centre * crater.centre.y), east = cross(crater.centre, north);
    Vec3 wind = windAt(crater.centre);
    // Dunes pile up on the downwind side of the floor.
    Vec3 dunes = normalize(crater.centre + wind * (crater.radius * 0.35));
    double reach = 3.0;
    Vec3 tails[2];
    for (int k = 0; k < 2; ++k) {
        const Streak& streak = crater.streaks[k];
        if (streak.tone == 0) continue;
        reach = std::max(reach, streak.length * 1.3 + 1);
        tails[k] = wind * std::cos(streak.turn) + cross(crater.centre, wind) * std::sin(streak.turn);
    }
    grid.forEachNear(crater.centre, crater.radius * reach, [&](int x, int y, double angle) {
        Vec3 p = grid.point(x, y);
        size_t i = grid.index(x, y);
        double r = angle / crater.radius * (1 + 0.07 * noise3(p * outline, CraterSeeds::outline));
        if (r < 3) {
            double h = craterProfile(r, radiusKm, crater.freshness, crater.rim);
            if (r > 0.45 && (wear > 0 || crater.breach >= 0)) {
                h += (floorLevel * smoothstep(2.0, 1.1, r) - h) * rimGap(crater, p, wear, north, east);
            }
            layers.height[i] += float(depth * h);
            addEjectaAndFill(layers, i, crater, p, r, outline);
        }
        if (crater.dunes > 0) {
            double d = length(p - dunes) / crater.radius;
            layers.dark[i] = std::max(layers.dark[i], float(crater.dunes * smoothstep(0.55, 0.15, d)));
        }
        for (int k = 0; k < 2; ++k) {
            const Streak& streak = crater.streaks[k];
            if (streak.tone == 0) continue;
            double tail = streakAt(crater, k, tails[k], p, outline);
            if (tail <= 0) continue;
            Field& layer = streak.tone > 0 ? layers.dark : layers.dust;
            layer[i] = std::max(layer[i], float(std::fabs(streak.tone) * tail));
        }
    });
}

struct NamedCrater {
    const char* name;
    double lat, lon, diameterKm;
    double freshness;
    double fill;            // bright dust (> 0) or dark sand (< 0) on the floor
    double breach = -1;     // degrees clockwise from north where a channel cut the rim; < 0: none
};

// The large craters a viewer may know, at their places and sizes.
const NamedCrater kNamedCraters[] = {
    {"Huygens", -13.9, 55.6, 470, 0.35, 0.0},    {"Schiaparelli", -2.7, 16.7, 460, 0.3, 0.3},
    {"Cassini", 23.4, 32.1, 415, 0.3, 0.2},      {"Antoniadi", 21.5, 60.8, 400, 0.25, -0.3},
    {"Newton", -40.5, 201.9, 298, 0.35, 0.0},    {"Copernicus", -49.2, 190.8, 290, 0.35, 0.0},
    {"Herschel", -14.5, 130.0, 300, 0.35, -0.4}, {"Kepler", -47.1, 141.0, 233, 0.3, 0.0},
    {"Lowell", -52.0, 278.6, 201, 0.5, 0.0},     {"Lyot", 50.8, 29.3, 236, 0.7, -0.2},
    {"Galle", -51.2, 329.0, 230, 0.45, 0.0},     {"Gale", -5.4, 137.8, 154, 0.5, 0.3},
    {"Gusev", -14.5, 175.4, 166, 0.3, 0.0, 175},      {"Lomonosov", 65.0, 351.0, 131, 0.5, 0.0},
    {"Korolev", 73.0, 165.0, 81, 0.8, 0.0},      {"Mie", 48.5, 139.6, 104, 0.7, 0.0},
};

// Young craters whose bright rays still reach across the plains around them.
struct RayedCrater {
    const char* name;
    double lat, lon, diameterKm, rayReachKm;
};
const RayedCrater kRayedCraters[] = {
    {"Zunil", 7.7, 166.0, 10.1, 900},
    {"Tooting", 23.2, 207.8, 29.0, 700},
    {"Gratteri", -17.7, 199.9, 6.9, 500},
    {"Corinto", 16.95, 141.7, 13.8, 600},
    {"Mojave", 7.5, 327.0, 58.0, 400},
};
// Each rayed crater draws its rays with two seeds of its own.
static_assert(2 * std::size(kRayedCraters) == CraterSeeds::raysEnd - CraterSeeds::rays, "one pair of seeds a rayed crater");

Crater namedCrater(const NamedCrater& c)
{
    Crater crater{};
    crater.centre = areoPoint(c.lat, c.lon);
    crater.radius = kmToAngle(c.diameterKm / 2);
    crater.freshness = c.freshness;
    crater.depth = 1.0;
    crater.rim = 1.0;
    crater.fill = c.fill;
    crater.breach = c.breach < 0 ? -1 : c.breach * kPi / 180;
    return crater;
}

void addRays(PlanetLayers& layers, const RayedCrater& c, int seed)
{
    Vec3 centre = areoPoint(c.lat, c.lon);
    Vec3 east = normalize(cross(Vec3{0, 1, 0}, centre)), north = cross(centre, east);
    double radius = kmToAngle(c.diameterKm / 2), reach = kmToAngle(c.rayReachKm);
    layers.grid.forEachNear(centre, reach, [&](int x, int y, double angle) {
        Vec3 p = layers.grid.point(x, y);
        double az = std::atan2(dot(p, north), dot(p, east));
        // Thin rays of uneven strength, broken into streaks along their length.
        double rays = std::pow(std::max(0.0, double(noise3(Vec3{std::cos(az) * 30, std::sin(az) * 30, 0.5}, seed))), 2.0) * 4;
        double broken = smoothstep(-0.3, 0.4, noise3(p * (1 / radius) * 0.25, seed + 1));
        double fade = std::exp(-3 * angle / reach) * smoothstep(radius * 1.2, radius * 3, angle);
        double blanket = smoothstep(radius * 4, radius * 1.5, angle) * smoothstep(radius * 0.8, radius * 1.1, angle);
        size_t i = layers.grid.index(x, y);
        layers.dust[i] = std::max(layers.dust[i], float(std::min(1.0, rays * broken * fade + 0.7 * blanket)));
    });
}

}  // namespace

void addCraters(PlanetLayers& layers, const AlbedoChart& chart, uint64_t seed)
{
    double texel = kPi / layers.grid.height();
    for (const Crater& crater : craterPopulation(layers, chart, seed, 2.0 * texel)) stampCrater(layers, crater);
    for (const NamedCrater& c : kNamedCraters) stampCrater(layers, namedCrater(c));
    int raySeed = CraterSeeds::rays;
    for (const RayedCrater& c : kRayedCraters) {
        stampCrater(layers, namedCrater({c.name, c.lat, c.lon, c.diameterKm, 1.0, 0.0}));
        addRays(layers, c, raySeed);
        raySeed += 2;
    }
}

std::vector<Landmark> craterLandmarks()
{
    std::vector<Landmark> out;
    for (const NamedCrater& c : kNamedCraters) out.push_back({c.name, c.lat, c.lon});
    for (const RayedCrater& c : kRayedCraters) out.push_back({c.name, c.lat, c.lon});
    return out;
}

std::vector<CraterSite> namedCraterSites()
{
    std::vector<CraterSite> out;
    for (const NamedCrater& c : kNamedCraters) out.push_back({c.name, c.lat, c.lon, c.diameterKm});
    for (const RayedCrater& c : kRayedCraters) out.push_back({c.name, c.lat, c.lon, c.diameterKm});
    return out;
}
