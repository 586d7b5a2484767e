#include "tools/lib/sphere_grid.h"

#include "tools/lib/shaping.h"

#include <algorithm>
#include <cmath>

namespace {
}

Vec3 spherePoint(double u, double v)
{
    double phi = 2 * kPi * u, theta = kPi * v;
    return {-std::sin(phi) * std::sin(theta), std::cos(theta), std::cos(phi) * std::sin(theta)};
}

SphereGrid::SphereGrid(int width, int height) : width_(width), height_(height)
{
    for (int x = 0; x < width; ++x) {
        double phi = 2 * kPi * (x + 0.5) / width;
        sinPhi_.push_back(std::sin(phi));
        cosPhi_.push_back(std::cos(phi));
    }
    for (int y = 0; y < height; ++y) {
        double theta = kPi * (y + 0.5) / height;
        sinTheta_.push_back(std::sin(theta));
        cosTheta_.push_back(std::cos(theta));
    }
}

double SphereGrid::eastStep(int y, double radius) const
{
    return 2 * kPi * radius * sinTheta_[size_t(y)] / width_;
}

double SphereGrid::northStep(double radius) const { return kPi * radius / height_; }

void SphereGrid::forEachNear(Vec3 centre, double angularRadius, const std::function<void(int, int, double)>& body) const
{
    double theta = std::acos(std::clamp(centre.y, -1.0, 1.0));
    double u = std::atan2(-centre.x, centre.z) / (2 * kPi);
    int y0 = std::max(0, int(std::floor((theta - angularRadius) / kPi * height_)));
    int y1 = std::min(height_ - 1, int(std::ceil((theta + angularRadius) / kPi * height_)));
    double cosLimit = std::cos(angularRadius);
    for (int y = y0; y <= y1; ++y) {
        // The longitudes a small circle spans on this row; the whole row
        // near a pole.
        double rowSin = sinTheta_[size_t(y)];
        double span = kPi;
        double reach = std::sin(angularRadius) / std::max(1e-9, std::min(rowSin, std::sin(theta)));
        if (theta - angularRadius > 0 && theta + angularRadius < kPi && reach < 1) {
            span = std::asin(reach) * 1.05 + 2 * kPi / width_;
        }
        int half = std::min(width_ / 2, int(std::ceil(span / (2 * kPi) * width_)) + 1);
        int cx = int(std::floor(u * width_));
        for (int dx = -half; dx <= half - (half == width_ / 2 ? 1 : 0); ++dx) {
            int x = ((cx + dx) % width_ + width_) % width_;
            Vec3 p = point(x, y);
            double c = dot(p, centre);
            if (c < cosLimit) continue;
            body(x, y, std::acos(std::min(1.0, c)));
        }
    }
}
