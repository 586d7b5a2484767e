#include "polar_caps.h"

#include "noise.h"
#include "parallel.h"
#include "shaping.h"

#include <algorithm>
#include <cmath>

namespace {

struct Cap {
    const char* name;
    double lat, lon;     // centre of the residual ice
    double radiusKm;     // to the edge of the ice
    double domeKm;       // height of the layered deposits above the plains
    double domeRadiusKm;
    double spiral;       // turns of the troughs per radius, the sign giving the sense; 0: none
    double collar;       // darkness of the dune ring around it
};

const Cap kCaps[] = {
    {"Planum Boreum", 88.0, 15.0, 540, 3.0, 620, 1.3, 0.85},
    {"Planum Australe", -87.5, 315.0, 210, 3.0, 650, 0.0, 0.25},
};

// Chasma Boreale: a canyon 580 km long, 100 km wide at its mouth and 2 km
// deep, cut from the cap's edge towards its centre; the place is its middle.
const double kChasmaLat = 82.5, kChasmaLon = 312.4, kChasmaLengthKm = 580, kChasmaHalfWidthKm = 50;

// The north polar erg: dark dunes densest in Olympia Undae.
const double kErgLat = 81.0, kErgLon = 180.0;

// Angle (radians) from the cap's centre and azimuth around it; the azimuth
// grows westwards, clockwise as seen from above the north pole.
void polar(Vec3 p, Vec3 centre, double& angle, double& azimuth)
{
    Vec3 ref = std::fabs(centre.y) > 0.9 ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    Vec3 e1 = normalize(cross(ref, centre)), e2 = cross(centre, e1);
    angle = std::acos(std::clamp(dot(p, centre), -1.0, 1.0));
    azimuth = std::atan2(dot(p, e2), dot(p, e1));
}

void capAt(const Cap& cap, Vec3 p, PlanetLayers& layers, size_t i)
{
    Vec3 centre = areoPoint(cap.lat, cap.lon);
    double angle, az;
    polar(p, centre, angle, az);
    double r = angle / kmToAngle(cap.radiusKm);
    // A lobed outline: tongues of ice and bays between them.
    double edge = r * (1 + 0.3 * fbm3(p * 6, 5, 0.6f, 91)) + 0.08 * fbm3(p * 45, 3, 0.5f, 93);
    double ice = smoothstep(1.02, 0.94, edge);
    // Troughs spiral out from the centre (a positive `spiral` turns them
    // eastwards, counterclockwise, going out); the layers they expose are dusty.
    // Uneven spacing and widths: the phase wanders, the threshold too.
    double phase = az * 6 + cap.spiral * 2 * kPi * r + 3.0 * fbm3(p * 7, 4, 0.5f, 97);
    double width = 0.1 * fbm3(p * 20, 2, 0.5f, 92);
    double trough = cap.spiral == 0 ? 0 : smoothstep(0.72 + width, 0.95 + width, std::sin(phase));
    trough *= smoothstep(0.1, 0.3, r) * smoothstep(1.0, 0.85, edge);
    // Troughs are broken into long arcs, not unbroken rings.
    trough *= smoothstep(-0.35, 0.05, fbm3(p * 12, 3, 0.5f, 96));
    double dome = cap.domeKm * (1 - smoothstep(0.55, 1.05, angle / kmToAngle(cap.domeRadiusKm)));
    double height = dome - 0.6 * trough;
    double chasma = 0;
    if (cap.lat > 0) {
        Vec3 middle = areoPoint(kChasmaLat, kChasmaLon);
        Vec3 inwards = normalize(centre - middle) * (kmToAngle(kChasmaLengthKm) / 2);
        Vec3 mouth = normalize(middle - inwards), head = normalize(middle + inwards);
        Vec3 ab = head - mouth;
        double t = std::clamp(dot(p - mouth, ab) / dot(ab, ab), 0.0, 1.0);
        double d = length(p - normalize(lerp(mouth, head, t))) / kmToAngle(kChasmaHalfWidthKm * (1.3 - 0.8 * t));
        chasma = (1 - smoothstep(0.6, 1.1, d + 0.2 * fbm3(p * 80, 3, 0.5f, 94))) * smoothstep(-0.3, 0.1, t)
                 * smoothstep(1.0, 0.8, t);
        height -= 2.0 * chasma;
    }
    ice *= (1 - 0.8 * trough) * (1 - 0.9 * chasma) * (0.93 + 0.07 * fbm3(p * 90, 3, 0.5f, 98));
    // A thin seasonal frost fringe just beyond the residual ice.
    double fringe = 0.4 * smoothstep(1.25, 1.02, edge) * smoothstep(0.1, 0.5, fbm3(p * 70, 3, 0.5f, 95) + 0.3);
    layers.ice[i] = std::max(layers.ice[i], float(std::max(ice, fringe)));
    layers.height[i] += float(height);
    // The dark dunes around the cap, densest in the polar erg.
    double ring = smoothstep(0.95, 1.2, edge) * smoothstep(2.1, 1.4, r);
    double erg = cap.lat > 0 ? std::exp(-std::pow(std::acos(std::clamp(dot(p, areoPoint(kErgLat, kErgLon)), -1.0, 1.0)) / kmToAngle(450), 2)) : 0;
    double dunes = cap.collar * std::max(ring * (0.55 + 0.45 * fbm3(p * 25, 3, 0.5f, 99)), erg * smoothstep(1.0, 1.1, edge));
    layers.dark[i] = std::max(layers.dark[i], float(dunes));
}

}  // namespace

void addPolarCaps(PlanetLayers& layers)
{
    const SphereGrid& grid = layers.grid;
    parallelFor(grid.height(), [&](int y) {
        for (int x = 0; x < grid.width(); ++x) {
            Vec3 p = grid.point(x, y);
            size_t i = grid.index(x, y);
            for (const Cap& cap : kCaps) {
                if (dot(p, areoPoint(cap.lat, cap.lon)) < std::cos(kmToAngle(1400))) continue;
                capAt(cap, p, layers, i);
            }
        }
    });
}

std::vector<Landmark> polarLandmarks()
{
    std::vector<Landmark> out;
    for (const Cap& cap : kCaps) out.push_back({cap.name, cap.lat, cap.lon});
    out.push_back({"Chasma Boreale", kChasmaLat, kChasmaLon});
    out.push_back({"Olympia Undae", kErgLat, kErgLon});
    return out;
}
