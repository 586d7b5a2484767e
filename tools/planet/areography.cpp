#include "tools/planet/areography.h"

#include "tools/lib/shaping.h"
#include "tools/lib/sphere_grid.h"
#include "tools/planet/planet_layers.h"

#include <algorithm>
#include <cmath>

void areoToMap(double lat, double lon, double& u, double& v)
{
    u = std::fmod((lon - 180.0) / 360.0 + 2.0, 1.0);
    v = (90.0 - lat) / 180.0;
}

Vec3 areoPoint(double lat, double lon)
{
    double u, v;
    areoToMap(lat, lon, u, v);
    return spherePoint(u, v);
}

void areoCoords(Vec3 p, double& lat, double& lon)
{
    lat = 90.0 - std::acos(std::clamp(p.y, -1.0, 1.0)) * 180.0 / kPi;
    double u = std::atan2(-p.x, p.z) / (2 * kPi);
    lon = std::fmod(180.0 + 360.0 * u + 720.0, 360.0);
}

double kmToAngle(double km) { return km / kPlanetRadius; }
