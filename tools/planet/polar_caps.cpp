#include "polar_caps.h"

#include "shaping.h"
#include "noise.h"
#include "parallel.h"

#include <algorithm>
#include <cmath>

namespace {
struct Cap {
    Vec3 centre;
    double radius;  // radians to the edge of the ice
    double spiral;  // how strongly troughs wind around the centre
    double dome;    // km of layered deposits under the ice
};

// 0..1 ice cover and the dome height at p for one cap.
void capAt(const Cap& cap, Vec3 p, double& ice, double& height, double& collar)
{
    double angle = std::acos(std::clamp(dot(p, cap.centre), -1.0, 1.0));
    double edgeNoise = 0.35 * fbm3(p * 5, 5, 0.6f, 91) + 0.12 * fbm3(p * 30, 4, 0.5f, 93);
    double r = angle / cap.radius + edgeNoise;
    ice = smoothstep(1.0, 0.82, r);
    // Outlying frost patches beyond the main edge.
    ice = std::max(ice, smoothstep(0.55, 0.8, fbm3(p * 30, 4, 0.5f, 95) + 0.55 - 0.35 * r) * smoothstep(1.5, 1.0, r));
    // Troughs spiral out from the centre, exposing darker layers.
    Vec3 e{1, 0, 0};
    Vec3 east = normalize(cross(cap.centre, e));
    Vec3 north = cross(cap.centre, east);
    double az = std::atan2(dot(p, north), dot(p, east));
    double wave = std::sin(az * 4 + cap.spiral * std::log(std::max(r, 0.02)) * 6 + 2.5 * fbm3(p * 8, 3, 0.5f, 97));
    double trough = smoothstep(0.68, 0.95, wave) * smoothstep(0.15, 0.35, r) * smoothstep(0.95, 0.7, r);
    // Dust bands in the layered ice.
    ice *= (1 - 0.55 * trough) * (0.92 + 0.08 * fbm3(p * 45, 3, 0.5f, 98));
    height = cap.dome * smoothstep(1.15, 0.3, r) - 0.8 * trough;
    // The ring of dark dunes around the cap.
    collar = smoothstep(0.95, 1.15, r) * smoothstep(1.75, 1.3, r) * (0.6 + 0.4 * fbm3(p * 20, 3, 0.5f, 99));
}

}  // namespace

void addPolarCaps(PlanetLayers& layers)
{
    const Cap caps[] = {
        {{0, 1, 0}, 0.21, 1.0, 2.5},
        {normalize(Vec3{0.05, -1, 0.03}), 0.12, -0.6, 1.8},
    };
    const SphereGrid& grid = layers.grid;
    parallelFor(grid.height(), [&](int y) {
        for (int x = 0; x < grid.width(); ++x) {
            Vec3 p = grid.point(x, y);
            size_t i = grid.index(x, y);
            for (const Cap& cap : caps) {
                if (dot(p, cap.centre) < std::cos(cap.radius * 2.0)) continue;
                double ice, height, collar;
                capAt(cap, p, ice, height, collar);
                layers.ice[i] = std::max(layers.ice[i], float(ice));
                layers.height[i] += float(height);
                layers.dark[i] = std::max(layers.dark[i], float(collar * (cap.centre.y > 0 ? 0.8 : 0.3)));
            }
        }
    });
}
