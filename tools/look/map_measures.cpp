#include "map_measures.h"

#include <algorithm>
#include <cmath>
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
// both sides are clearly brighter; along it they are not (which tells a line
// from a pit).
bool onThinDarkLine(const std::vector<float>& lumas, int w, int h, int x, int y)
{
    constexpr double kStep = 8;  // grey levels
    auto at = [&](int dx, int dy) {
        return double(lumas[size_t(std::clamp(y + dy, 0, h - 1)) * size_t(w) + size_t((x + dx + w) % w)]);
    };
    const int directions[4][2] = {{2, 0}, {0, 2}, {2, 2}, {2, -2}};
    double here = at(0, 0);
    for (const auto& d : directions) {
        double across = std::min(at(d[0], d[1]), at(-d[0], -d[1])) - here;
        double along = std::max(at(-d[1], d[0]), at(d[1], -d[0])) - here;
        if (across >= kStep && along < kStep / 2) return true;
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
    WeightedHistogram lumaHistogram(0, 256, 2560), redToGreen(0, 4, 4000), red(0, 256, 2560);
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
