#include "tools/look/map_measures.h"

#include "tools/planet/areography.h"
#include "tools/planet/craters.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Percentiles of values weighted per sample, from a fine histogram.
class WeightedHistogram {
public:
    WeightedHistogram(double low, double high, int bins) : low_(low), high_(high), weights_(size_t(bins), 0.0) {}
    void add(double value, double weight)
    {
        double t = (value - low_) / (high_ - low_);
        int bin = std::clamp(int(t * double(weights_.size())), 0, int(weights_.size()) - 1);
        weights_[size_t(bin)] += weight;
        total_ += weight;
    }
    double percentile(double p) const
    {
        double target = total_ * p / 100, sum = 0;
        for (size_t bin = 0; bin < weights_.size(); ++bin) {
            sum += weights_[bin];
            if (sum >= target) return low_ + (high_ - low_) * (double(bin) + 0.5) / double(weights_.size());
        }
        return high_;
    }

private:
    double low_, high_, total_ = 0;
    std::vector<double> weights_;
};

double latitudeOfRow(int y, int height) { return 90.0 - 180.0 * (y + 0.5) / height; }

double luma(Rgb c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

Rgb greyLevels(const Image& image, int x, int y) { return image.rgb(x, y) * 255.0f; }

// A texel on a thin dark line: across the line, the texels two steps away on
// both sides are clearly brighter, and so they are for the texels two steps
// along the line either way (which tells a line from a pit or a speck of
// grain).
bool onThinDarkLine(const std::vector<float>& lumas, int w, int h, int x, int y)
{
    constexpr double kStep = 8;  // grey levels
    auto at = [&](int dx, int dy) {
        return double(lumas[size_t(std::clamp(y + dy, 0, h - 1)) * size_t(w) + size_t((x + dx + w) % w)]);
    };
    auto across = [&](int ox, int oy, int dx, int dy) {
        return std::min(at(ox + dx, oy + dy), at(ox - dx, oy - dy)) - at(ox, oy);
    };
    const int directions[4][2] = {{2, 0}, {0, 2}, {2, 2}, {2, -2}};
    for (const auto& d : directions) {
        int ax = -d[1], ay = d[0];  // along the line
        if (across(0, 0, d[0], d[1]) >= kStep && across(ax, ay, d[0], d[1]) >= kStep / 2
            && across(-ax, -ay, d[0], d[1]) >= kStep / 2) {
            return true;
        }
    }
    return false;
}

}  // namespace

ColourFigures measureColourMap(const Image& colour)
{
    const int w = colour.width(), h = colour.height();
    std::vector<float> lumas(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) lumas[size_t(y) * size_t(w) + size_t(x)] = float(luma(greyLevels(colour, x, y)));
    }
    WeightedHistogram lumaHistogram(0, 256, 2560), redToGreen(0, 4, 4000), greenToBlue(0, 4, 4000), red(0, 256, 2560);
    WeightedHistogram channels[3] = {{0, 256, 256}, {0, 256, 256}, {0, 256, 256}};
    double clipped = 0, lines = 0, linesWeight = 0;
    for (int y = 0; y < h; ++y) {
        double lat = latitudeOfRow(y, h), weight = std::cos(lat * kPi / 180);
        bool middle = std::fabs(lat) <= 60;
        for (int x = 0; x < w; ++x) {
            Rgb c = greyLevels(colour, x, y);
            clipped += std::max({c.r, c.g, c.b}) >= 254.5f;
            if (!middle) continue;
            red.add(c.r, weight);
            lumaHistogram.add(lumas[size_t(y) * size_t(w) + size_t(x)], weight);
            redToGreen.add(c.r / std::max(1.0f, c.g), weight);
            greenToBlue.add(c.g / std::max(1.0f, c.b), weight);
            channels[0].add(c.r, weight);
            channels[1].add(c.g, weight);
            channels[2].add(c.b, weight);
            lines += weight * onThinDarkLine(lumas, w, h, x, y);
            linesWeight += weight;
        }
    }
    ColourFigures f;
    f.lumaP5 = lumaHistogram.percentile(5);
    f.lumaP50 = lumaHistogram.percentile(50);
    f.lumaP95 = lumaHistogram.percentile(95);
    f.contrast = f.lumaP95 / f.lumaP5;
    auto channelPercentiles = [&](double p) {
        return Rgb{float(channels[0].percentile(p)), float(channels[1].percentile(p)), float(channels[2].percentile(p))};
    };
    f.p5 = channelPercentiles(5);
    f.p50 = channelPercentiles(50);
    f.p95 = channelPercentiles(95);
    f.medianRedToGreen = redToGreen.percentile(50);
    f.medianGreenToBlue = greenToBlue.percentile(50);
    WeightedHistogram saturation(0, 1, 1000);
    for (int y = 0; y < h; ++y) {
        double lat = latitudeOfRow(y, h);
        if (std::fabs(lat) > 60) continue;
        for (int x = 0; x < w; ++x) {
            if (lumas[size_t(y) * size_t(w) + size_t(x)] > f.lumaP5) continue;
            Rgb c = greyLevels(colour, x, y);
            float high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
            saturation.add(high > 0 ? (high - low) / high : 0, std::cos(lat * kPi / 180));
        }
    }
    f.darkestSaturation = saturation.percentile(50);
    f.redP999 = red.percentile(99.9);
    f.clippedShare = clipped / (double(w) * h);
    f.thinDarkLineShare = lines / linesWeight;
    return f;
}

double tiltAt(const Image& normals, int x, int y)
{
    Rgb c = normals.rgb(x, y);
    double nx = 2 * c.r - 1, ny = 2 * c.g - 1, nz = 2 * c.b - 1;
    double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    return length > 0 ? std::acos(std::clamp(nz / length, -1.0, 1.0)) * 180 / kPi : 0;
}

double steepShare(const Image& normals, double degrees)
{
    double steep = 0, total = 0;
    for (int y = 0; y < normals.height(); ++y) {
        double weight = std::cos(latitudeOfRow(y, normals.height()) * kPi / 180);
        for (int x = 0; x < normals.width(); ++x) {
            steep += weight * (tiltAt(normals, x, y) > degrees);
            total += weight;
        }
    }
    return steep / total;
}

namespace {

// The normal map's gradient (rise per unit distance, in the map's
// exaggerated relief) at a point of the sphere, as a tangent vector.
Vec3 gradientAt(const Image& normals, Vec3 p)
{
    double lat, lon, u, v;
    areoCoords(p, lat, lon);
    areoToMap(lat, lon, u, v);
    float n[3];
    normals.sampleWrapX(u * normals.width(), v * normals.height(), n);
    double nx = 2 * n[0] - 1, ny = 2 * n[1] - 1, nz = std::max(0.05, 2 * double(n[2]) - 1);
    Vec3 east = normalize(cross(Vec3{0, 1, 0}, p) * -1.0), north = cross(east, p);
    return (east * nx + north * ny) * (-1.0 / nz);
}

double median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
    return values[values.size() / 2];
}

}  // namespace

CraterShape measureCrater(const Image& normals, double lat, double lon, double diameterKm)
{
    const int azimuths = 72, steps = 80;
    const double radius = kmToAngle(diameterKm / 2);
    Vec3 centre = areoPoint(lat, lon);
    Vec3 north = normalize(Vec3{0, 1, 0} - centre * centre.y), east = cross(centre, north);
    auto rayPoint = [&](Vec3 dir, double r) {
        double angle = r * radius;
        return centre * std::cos(angle) + dir * std::sin(angle);
    };
    // The region's own tilt, from the ground around the crater, so that a
    // crater on a slope does not lose the rim on its downhill side.
    Vec3 regional{0, 0, 0};
    for (int a = 0; a < azimuths; ++a) {
        double azimuth = 2 * kPi * a / azimuths;
        Vec3 dir = north * std::cos(azimuth) + east * std::sin(azimuth);
        for (double r : {1.6, 1.8, 2.0}) regional = regional + gradientAt(normals, rayPoint(dir, r)) * (1.0 / (3 * azimuths));
    }
    std::vector<double> walls(azimuths), tilts;
    for (int a = 0; a < azimuths; ++a) {
        double azimuth = 2 * kPi * a / azimuths;
        Vec3 dir = north * std::cos(azimuth) + east * std::sin(azimuth);
        // Height along the ray from the middle out to twice the radius, in
        // radii of exaggerated relief.
        std::vector<double> h(steps + 1, 0.0);
        double steepest = 0;
        for (int k = 1; k <= steps; ++k) {
            double r = 2.0 * (k - 0.5) / steps, angle = r * radius;
            Vec3 p = rayPoint(dir, r), along = dir * std::cos(angle) - centre * std::sin(angle);
            Vec3 gradient = gradientAt(normals, p);
            h[size_t(k)] = h[size_t(k - 1)] + dot(gradient - regional, along) * 2.0 / steps;
            if (r > 0.4 && r < 1.05) steepest = std::max(steepest, std::atan(std::fabs(dot(gradient, along))) * 180 / kPi);
        }
        auto at = [&](double r) { return size_t(std::lround(r / 2.0 * steps)); };
        double crest = -1e9, floor = 1e9;
        for (size_t k = at(0.8); k <= at(1.3); ++k) crest = std::max(crest, h[k]);
        for (size_t k = 0; k <= at(0.7); ++k) floor = std::min(floor, h[k]);
        walls[size_t(a)] = crest - floor;
        tilts.push_back(steepest);
    }
    CraterShape shape;
    double usual = std::max(1e-6, median(walls));
    int lowest = int(std::min_element(walls.begin(), walls.end()) - walls.begin());
    shape.lowestWall = walls[size_t(lowest)] / usual;
    shape.breachAzimuth = 360.0 * lowest / azimuths;
    // Where the wall rises less than half its usual height above the floor,
    // the rim is worn through or breached.
    shape.completeRim = shape.lowestWall >= 0.5;
    shape.wallTilt = median(tilts);
    for (double wall : walls) shape.walls.push_back(wall / usual);
    return shape;
}

CraterFigures measureNamedCraters(const Image& normals)
{
    CraterFigures figures;
    std::vector<double> walls;
    for (const CraterSite& site : namedCraterSites()) {
        if (site.diameterKm < 50) continue;
        CraterShape shape = measureCrater(normals, site.lat, site.lon, site.diameterKm);
        ++figures.large;
        figures.completeRims += shape.completeRim;
        if (site.diameterKm >= 80) walls.push_back(shape.wallTilt);
    }
    figures.medianWallTilt = median(walls);
    return figures;
}

ShieldProfile measureShieldProfile(const Image& normals, double lat, double lon, double reachKm)
{
    const double stepKm = 2;
    const int steps = int(reachKm / stepKm), n = 2 * steps + 1;
    Vec3 centre = areoPoint(lat, lon);
    Vec3 north = normalize(Vec3{0, 1, 0} - centre * centre.y), east = cross(centre, north);
    ShieldProfile profile;
    for (Vec3 axis : {east, north}) {
        std::vector<double> h(size_t(n), 0.0);
        for (int k = 1; k < n; ++k) {
            double angle = kmToAngle((k - steps - 0.5) * stepKm);
            Vec3 p = centre * std::cos(angle) + axis * std::sin(angle), along = axis * std::cos(angle) - centre * std::sin(angle);
            h[size_t(k)] = h[size_t(k - 1)] + dot(gradientAt(normals, p), along) * stepKm;
        }
        for (int k = 0; k < n; ++k) h[size_t(k)] -= h[0] + (h[size_t(n - 1)] - h[0]) * k / (n - 1);
        // The caldera's floor: the lowest point within 40 km of the summit;
        // its rim: the highest point on each side within 80 km.
        auto lowest = [&](int from, int to) {
            int best = from;
            for (int k = from; k <= to; ++k) best = h[size_t(k)] < h[size_t(best)] ? k : best;
            return best;
        };
        auto highest = [&](int from, int to) {
            int best = from;
            for (int k = from; k <= to; ++k) best = h[size_t(k)] > h[size_t(best)] ? k : best;
            return best;
        };
        const int near = int(40 / stepKm), rimReach = int(80 / stepKm);
        int floor = lowest(steps - near, steps + near);
        int west = highest(std::max(0, floor - rimReach), floor), eastRim = highest(floor, std::min(n - 1, floor + rimReach));
        profile.calderaKm += 0.5 * (eastRim - west) * stepKm;
        double tenth = 0.1 * h[size_t(highest(0, n - 1))];
        int from = west, to = eastRim;
        while (from > 0 && h[size_t(from - 1)] > tenth) --from;
        while (to < n - 1 && h[size_t(to + 1)] > tenth) ++to;
        profile.shieldKm += 0.5 * (to - from) * stepKm;
    }
    return profile;
}

double wallOrientationPeak(const Image& normals, double lat, double lon, double radiusDeg)
{
    double bins[6] = {0, 0, 0, 0, 0, 0}, total = 0;
    int x0, y0;
    {
        double u, v;
        areoToMap(lat, lon, u, v);
        x0 = int(u * normals.width());
        y0 = int(v * normals.height());
    }
    const double texelsPerDegree = normals.height() / 180.0;
    const int ry = int(radiusDeg * texelsPerDegree), rx = int(ry / std::cos(lat * kPi / 180));
    for (int y = y0 - ry; y <= y0 + ry; ++y) {
        for (int dx = -rx; dx <= rx; ++dx) {
            double fy = double(y - y0) / ry, fx = double(dx) / rx;
            if (fx * fx + fy * fy > 1) continue;
            int x = (x0 + dx + normals.width()) % normals.width();
            if (tiltAt(normals, x, y) < 12) continue;
            float n[3];
            normals.sampleWrapX(x + 0.5, y + 0.5, n);
            double facing = std::atan2(2 * n[1] - 1, 2 * n[0] - 1);  // from east, counter-clockwise
            double folded = std::fmod(facing + 2 * kPi, kPi);
            bins[std::min(5, int(folded / kPi * 6))] += 1;
            total += 1;
        }
    }
    return total > 0 ? *std::max_element(std::begin(bins), std::end(bins)) / total : 0;
}

int enclosedBlocks(const Image& colour, double lat, double lon, double radiusDeg, int minTexels)
{
    double u, v;
    areoToMap(lat, lon, u, v);
    const int x0 = int(u * colour.width()), y0 = int(v * colour.height());
    const int ry = int(radiusDeg * colour.height() / 180.0), rx = int(ry / std::cos(lat * kPi / 180));
    const int w = 2 * rx + 1, h = 2 * ry + 1;
    auto inside = [&](int i, int j) {
        double fx = double(i - rx) / rx, fy = double(j - ry) / ry;
        return fx * fx + fy * fy <= 1;
    };
    std::vector<double> luma(size_t(w) * size_t(h), -1), values;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            if (!inside(i, j)) continue;
            Rgb c = colour.rgb((x0 - rx + i + colour.width()) % colour.width(), y0 - ry + j);
            luma[size_t(j * w + i)] = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
            values.push_back(luma[size_t(j * w + i)]);
        }
    }
    const double ground = 0.95 * median(values);
    // Flood each patch of ground; one that reaches the field's edge is not
    // enclosed.
    std::vector<char> seen(luma.size(), 0);
    int blocks = 0;
    for (size_t start = 0; start < luma.size(); ++start) {
        if (seen[start] || luma[start] < ground) continue;
        std::vector<size_t> stack{start};
        seen[start] = 1;
        int size = 0;
        bool open = false;
        while (!stack.empty()) {
            size_t k = stack.back();
            stack.pop_back();
            ++size;
            int i = int(k % size_t(w)), j = int(k / size_t(w));
            for (auto [di, dj] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                int a = i + di, b = j + dj;
                if (a < 0 || b < 0 || a >= w || b >= h || !inside(a, b)) {
                    open = true;
                    continue;
                }
                size_t next = size_t(b * w + a);
                if (seen[next] || luma[next] < ground) continue;
                seen[next] = 1;
                stack.push_back(next);
            }
        }
        blocks += !open && size >= minTexels;
    }
    return blocks;
}
