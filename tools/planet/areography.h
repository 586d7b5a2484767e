// Areographic coordinates on the planet maps, and the named places the model
// draws, for pictures that label them.
//
// The maps put u = 0 on the 180 degree meridian and let east longitude grow
// with u, so the prime meridian (Sinus Meridiani) sits in the middle of the
// map and the map reads like the usual planetocentric charts, east to the
// right, north up:
//   longitude east = 180 + 360 u (degrees, modulo 360), latitude = 90 - 180 v.
#pragma once

#include "tools/lib/vec3.h"

#include <string>
#include <vector>

// The unit vector of latitude `lat` and east longitude `lon`, in degrees.
Vec3 areoPoint(double lat, double lon);

// Latitude and east longitude (0..360) of a unit vector, in degrees.
void areoCoords(Vec3 p, double& lat, double& lon);

// Map coordinates (u, v) in [0, 1) of a place.
void areoToMap(double lat, double lon, double& u, double& v);

// Kilometres on the planet to radians of arc.
double kmToAngle(double km);

struct Landmark {
    std::string name;
    double lat, lon;  // degrees, east longitude
};
