// Radial sprites for the sun and the lens flare: pictures defined by a
// function of the offset from their centre, in units of the half size
// (the edge of the picture is at distance 1), supersampled.
#pragma once

#include "tools/lib/image.h"

#include <functional>
#include <vector>

// `shade(x, y)` gives RGB for a point; y grows downwards.
Image drawSprite(int size, int channels, const std::function<void(double x, double y, float* out)>& shade);

struct Ray {
    double angle;      // radians
    double length;     // where it has faded (units of the half size)
    double width;      // half width at the centre
    double intensity;
};

// The light of a set of rays at (x, y): each a streak from the centre that
// thins and fades outwards.
double rayLight(const std::vector<Ray>& rays, double x, double y);
