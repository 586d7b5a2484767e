#include "albedo_regions.h"

#include "shaping.h"
#include "noise.h"
#include "parallel.h"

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
            // Warp the point so the markings get ragged, streaky outlines.
            Vec3 warp{fbm3(p * 4, 4, 0.5f, 21), fbm3(p * 4, 4, 0.5f, 23), fbm3(p * 4, 4, 0.5f, 25)};
            Vec3 q = normalize(p + warp * 0.09);
            double field = 0;
            for (size_t k = 0; k < centres.size(); ++k) {
                double d = length(q - centres[k]) / (kMarkings[k].radius * 1.9);
                field = std::max(field, kMarkings[k].strength * std::exp(-d * d));
            }
            // Wind-drawn lanes break the markings into streaks and tongues.
            field *= 0.75 + 0.5 * fbm3(q * 7, 4, 0.6f, 28);
            // The southern belt: a band of latitude broken up by noise.
            double belt = std::exp(-std::pow((q.y + 0.36) / 0.2, 2)) * smoothstep(-0.25, 0.3, fbm3(q * 2.5, 5, 0.55f, 27));
            field = std::max(field, 0.85 * belt);
            field += 0.3 * fbm3(q * 10, 5, 0.55f, 29);
            double dark = smoothstep(0.2, 0.8, field);
            size_t i = grid.index(x, y);
            // Fresh dust on high ground hides the dark rock.
            dark *= 1 - std::min(1.0, double(layers.dust[i]) * 1.2);
            layers.dark[i] = std::max(layers.dark[i], float(dark));
        }
    });
}
