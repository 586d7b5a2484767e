#include "albedo_regions.h"

#include "shaping.h"
#include "noise.h"
#include "parallel.h"
#include "wind.h"

#include <algorithm>
#include <cmath>

namespace {
struct Marking {
    double u, v;
    double radius;    // radians
    double strength;  // 0..1
};

const Marking kMarkings[] = {
    {0.690, 0.400, 0.110, 1.00}, {0.682, 0.480, 0.140, 0.95}, {0.665, 0.560, 0.130, 0.85},  // the dark wedge
    {0.360, 0.230, 0.200, 0.80}, {0.300, 0.190, 0.150, 0.65},                              // northern dark plains
    {0.810, 0.270, 0.170, 0.60}, {0.505, 0.525, 0.090, 0.80}, {0.555, 0.555, 0.110, 0.75},
    {0.300, 0.665, 0.080, 0.85},                                                           // dark spot south of the canyon
    {0.860, 0.610, 0.170, 0.85}, {0.950, 0.630, 0.160, 0.80}, {0.040, 0.650, 0.140, 0.70},
    {0.600, 0.610, 0.150, 0.80}, {0.470, 0.620, 0.120, 0.65}, {0.760, 0.600, 0.120, 0.75},
};

}  // namespace

void addAlbedoRegions(PlanetLayers& layers)
{
    const SphereGrid& grid = layers.grid;
    std::vector<Vec3> centres;
    for (const Marking& m : kMarkings) centres.push_back(spherePoint(m.u, m.v));
    parallelFor(grid.height(), [&](int y) {
        for (int x = 0; x < grid.width(); ++x) {
            Vec3 p = grid.point(x, y);
            // Warp the point at two scales so the markings get ragged,
            // fractal outlines.
            Vec3 warp{fbm3(p * 4, 4, 0.5f, 21), fbm3(p * 4, 4, 0.5f, 23), fbm3(p * 4, 4, 0.5f, 25)};
            Vec3 fine{fbm3(p * 18, 3, 0.5f, 22), fbm3(p * 18, 3, 0.5f, 24), fbm3(p * 18, 3, 0.5f, 26)};
            // Wind combs the markings into streaks and tongues: noise drawn
            // out along the parallels (the winds blow mostly east to west),
            // and the markings looked up that far upwind, so dark sand
            // trails off in lanes.
            Vec3 wind = windAt(p);
            Vec3 combed{p.x * 3.0, p.y * 22.0, p.z * 3.0};
            double streaks = fbm3(combed, 4, 0.6f, 28);
            double trail = 0.1 * std::max(0.0, streaks + 0.2);
            Vec3 q = normalize(p + warp * 0.09 + fine * 0.02 - wind * trail);
            double field = 0;
            for (size_t k = 0; k < centres.size(); ++k) {
                double d = length(q - centres[k]) / (kMarkings[k].radius * 1.9);
                field = std::max(field, kMarkings[k].strength * std::exp(-d * d));
            }
            // The southern belt: a band of latitude broken up by noise.
            double belt = std::exp(-std::pow((q.y + 0.36) / 0.2, 2)) * smoothstep(-0.25, 0.3, fbm3(q * 2.5, 5, 0.55f, 27));
            field = std::max(field, 0.85 * belt);
            field += 0.12 * streaks + 0.2 * fbm3(q * 10, 6, 0.6f, 29);
            // A fairly sharp edge with a thin soft fringe; inside, patches of
            // lighter dust and streaks of darker sand.
            double mottle = 0.55 + 0.45 * smoothstep(-0.4, 0.4, fbm3(q * 12, 4, 0.55f, 30) + 0.5 * streaks);
            double dark = smoothstep(0.48, 0.58, field) * mottle * (0.75 + 0.25 * smoothstep(0.6, 1.0, field));
            size_t i = grid.index(x, y);
            // Fresh dust on high ground hides the dark rock.
            dark *= 1 - std::min(1.0, double(layers.dust[i]) * 1.2);
            layers.dark[i] = std::max(layers.dark[i], float(dark));
        }
    });
}
