// The equirectangular grid of the planet maps: texel (x, y) covers u in
// [x, x + 1) / width and v in [y, y + 1) / height, and its centre is the
// point of the unit sphere the planet mesh maps there (u = 0 on +z growing
// towards -x, v = 0 at the north pole +y). Everything drawn on the maps is
// evaluated at these points in space, so nothing pinches at the poles and
// nothing breaks at u = 0/1.
#pragma once

#include "tools/lib/vec3.h"

#include <functional>
#include <vector>

class SphereGrid {
public:
    SphereGrid(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    size_t index(int x, int y) const { return size_t(y) * size_t(width_) + size_t(x); }

    Vec3 point(int x, int y) const
    {
        return {-sinPhi_[size_t(x)] * sinTheta_[size_t(y)], cosTheta_[size_t(y)],
                cosPhi_[size_t(x)] * sinTheta_[size_t(y)]};
    }
    // Metres are kilometres here: the length of one texel step along growing
    // u and along the meridian on a planet of `radius`.
    double eastStep(int y, double radius) const;
    double northStep(double radius) const;

    // Calls `body(x, y, angle)` for every texel whose centre lies within
    // `angularRadius` (radians) of the unit vector `centre`.
    void forEachNear(Vec3 centre, double angularRadius, const std::function<void(int, int, double)>& body) const;

private:
    int width_, height_;
    std::vector<double> sinPhi_, cosPhi_, sinTheta_, cosTheta_;
};

// A point of the sphere from map coordinates (u, v) in [0, 1].
Vec3 spherePoint(double u, double v);

// One float per texel.
using Field = std::vector<float>;
