#include "tools/look/globe_measures.h"

#include "tools/planet/areography.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kGlobeWidth = 512, kGlobeHeight = 256;
constexpr double kDegreesPerTexel = 360.0 / kGlobeWidth;
constexpr double kKmPerDegree = 3390.0 * kPi / 180;

double luma(Rgb c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

double latitudeOfRow(int y, int height) { return 90.0 - 180.0 * (y + 0.5) / height; }
double longitudeOfColumn(int x, int width) { return std::fmod(180.0 + 360.0 * (x + 0.5) / width, 360.0); }

double angleBetween(Vec3 a, Vec3 b) { return std::acos(std::clamp(dot(a, b), -1.0, 1.0)) * 180 / kPi; }

struct Disc {
    const char* name;
    double lat, lon, radiusDeg;
};

// The cores of the classic dark markings, where their tone is their own and
// not yet the edge's.
const Disc kDarkCores[] = {
    {"Syrtis Major", 8, 70, 4},        {"Mare Acidalium", 46, 330, 5}, {"Mare Erythraeum", -27, 325, 5},
    {"Mare Cimmerium", -22, 145, 5},   {"Mare Sirenum", -32, 205, 4},  {"Sinus Sabaeus", -8.5, 25, 2},
    {"Mare Tyrrhenum", -16, 100, 4},
};

// The bright dusty lands, away from their volcanoes' discs.
const Disc kBrightLands[] = {
    {"Tharsis", 14, 264, 4},
    {"Arabia", 22, 5, 8},
    {"Elysium", 25, 140, 5},
};

// Across well-known edges of the dark markings, from inside the marking out
// over the bright ground.
struct Transect {
    const char* name;
    double fromLat, fromLon, toLat, toLon;
};
const Transect kEdges[] = {
    {"Syrtis Major, east to Isidis", 10, 70, 10, 88},
    {"Syrtis Major, west to Aeria", 10, 68, 10, 50},
    {"Sinus Sabaeus, north to Arabia", -10, 20, 8, 20},
    {"Sinus Sabaeus, north at 40 E", -10, 40, 8, 40},
    {"Mare Acidalium, east", 45, 342, 45, 372},
    {"Mare Cimmerium, north to Aeolis", -22, 160, 0, 160},
    {"Mare Sirenum, north to Memnonia", -34, 200, -14, 200},
    {"Solis Lacus, south", -26, 274, -37, 274},
};

// The four great shields: summit and base radius (km).
struct ShieldSite {
    const char* name;
    double lat, lon, radiusKm;
};
const ShieldSite kShields[] = {
    {"Olympus Mons", 18.65, 226.2, 300},
    {"Ascraeus Mons", 11.8, 255.5, 230},
    {"Pavonis Mons", 1.5, 247.0, 190},
    {"Arsia Mons", -8.35, 239.9, 220},
};

// Mean and variation (std / mean) of brightness between two angles (degrees)
// from a place.
struct Stats {
    double mean = 0, variation = 0;
};
Stats statsAround(const GlobeLuma& globe, double lat, double lon, double inner, double outer)
{
    Vec3 centre = areoPoint(lat, lon);
    double sum = 0, sumSquares = 0, weight = 0;
    for (int y = 0; y < globe.height; ++y) {
        double rowLat = latitudeOfRow(y, globe.height);
        if (std::fabs(rowLat - lat) > outer + 1) continue;
        double w = std::cos(rowLat * kPi / 180);
        for (int x = 0; x < globe.width; ++x) {
            double angle = angleBetween(centre, areoPoint(rowLat, longitudeOfColumn(x, globe.width)));
            if (angle < inner || angle > outer) continue;
            double v = globe.luma[size_t(y) * size_t(globe.width) + size_t(x)];
            sum += w * v, sumSquares += w * v * v, weight += w;
        }
    }
    Stats s;
    if (weight <= 0) return s;
    s.mean = sum / weight;
    s.variation = std::sqrt(std::max(0.0, sumSquares / weight - s.mean * s.mean)) / s.mean;
    return s;
}

// The brightness profile along a transect, averaged over five parallel lines
// a texel apart so that the grain inside the marking does not decide where
// the edge is, sampled every quarter texel.
std::vector<double> profileAlong(const GlobeLuma& globe, const Transect& t)
{
    Vec3 a = areoPoint(t.fromLat, t.fromLon), b = areoPoint(t.toLat, t.toLon);
    Vec3 side = normalize(cross(a, b));
    double length = angleBetween(a, b) * kPi / 180;
    int samples = int(angleBetween(a, b) / kDegreesPerTexel * 4);
    std::vector<double> profile;
    for (int k = 0; k <= samples; ++k) {
        double s = length * k / samples;
        Vec3 p = normalize(a * std::cos(s) + normalize(b - a * dot(a, b)) * std::sin(s));
        double sum = 0;
        for (int o = -2; o <= 2; ++o) {
            double lat, lon;
            areoCoords(normalize(p + side * (o * kDegreesPerTexel * kPi / 180)), lat, lon);
            sum += globe.at(lat, lon);
        }
        profile.push_back(sum / 5);
    }
    return profile;
}

// The edge is fitted with a ramp between two levels (least squares over
// where it lies and how wide it is): the grain on either side then does not
// decide where the edge starts or ends. The ramp's 10-90 % width is 0.8 of
// its run. A dark outline shows as the profile falling below the fit along
// the dark side of the ramp.
EdgeProfile measureEdge(const GlobeLuma& globe, const Transect& t)
{
    std::vector<double> profile = profileAlong(globe, t);
    const int n = int(profile.size());
    EdgeProfile e;
    e.name = t.name;
    double best = 1e300, bestCentre = 0, bestRun = 0, bestDark = 0, bestBright = 0;
    for (int centre = n / 8; centre < n - n / 8; ++centre) {
        for (double run = 2; run <= 96; run += 1) {  // quarter texels
            // The ramp's shape at each sample, 0 on the dark side, 1 on the
            // bright, and the two levels that fit it best.
            double sa = 0, saa = 0, sy = 0, say = 0;
            for (int k = 0; k < n; ++k) {
                double a = std::clamp((k - centre) / run + 0.5, 0.0, 1.0);
                sa += a, saa += a * a, sy += profile[size_t(k)], say += a * profile[size_t(k)];
            }
            double det = n * saa - sa * sa;
            if (det <= 0) continue;
            double step = (n * say - sa * sy) / det, dark = (sy - step * sa) / n;
            double error = 0;
            for (int k = 0; k < n; ++k) {
                double a = std::clamp((k - centre) / run + 0.5, 0.0, 1.0);
                double r = profile[size_t(k)] - dark - step * a;
                error += r * r;
            }
            if (error < best) best = error, bestCentre = centre, bestRun = run, bestDark = dark, bestBright = dark + step;
        }
    }
    double step = bestBright - bestDark;
    if (step <= 0) return e;
    e.width = 0.8 * bestRun / 4;
    double deepest = 0;
    for (int k = std::max(0, int(bestCentre - bestRun / 2 - 12)); k < int(bestCentre); ++k) {
        double a = std::clamp((k - bestCentre) / bestRun + 0.5, 0.0, 1.0);
        deepest = std::min(deepest, (profile[size_t(k)] - bestDark - step * a) / step);
    }
    e.dip = -deepest;
    return e;
}

double median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

double GlobeLuma::at(double lat, double lon) const
{
    double fx = std::fmod((lon - 180) / 360 + 2, 1.0) * width - 0.5, fy = (90 - lat) / 180 * height - 0.5;
    int x0 = int(std::floor(fx)), y0 = std::clamp(int(std::floor(fy)), 0, height - 1), y1 = std::min(height - 1, y0 + 1);
    double tx = fx - x0, ty = std::clamp(fy - y0, 0.0, 1.0);
    auto v = [&](int x, int y) { return luma[size_t(y) * size_t(width) + size_t((x % width + width) % width)]; };
    return (v(x0, y0) * (1 - tx) + v(x0 + 1, y0) * tx) * (1 - ty) + (v(x0, y1) * (1 - tx) + v(x0 + 1, y1) * tx) * ty;
}

GlobeLuma globeLuma(const Image& colour)
{
    GlobeLuma g;
    g.width = kGlobeWidth, g.height = kGlobeHeight;
    g.luma.assign(size_t(g.width) * size_t(g.height), 0.0);
    int fx = colour.width() / g.width, fy = colour.height() / g.height;
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            double sum = 0;
            for (int j = 0; j < fy; ++j) {
                for (int i = 0; i < fx; ++i) sum += luma(colour.rgb(x * fx + i, y * fy + j)) * 255;
            }
            g.luma[size_t(y) * size_t(g.width) + size_t(x)] = sum / (fx * fy);
        }
    }
    return g;
}

GlobeFigures measureGlobe(const Image& colour)
{
    GlobeLuma globe = globeLuma(colour);
    GlobeFigures f;
    for (const Disc& d : kDarkCores) {
        f.darkMottle.push_back({d.name, statsAround(globe, d.lat, d.lon, 0, d.radiusDeg).variation});
        f.meanDarkMottle += f.darkMottle.back().value / double(std::size(kDarkCores));
    }
    for (const Disc& d : kBrightLands) {
        f.brightDust.push_back({d.name, statsAround(globe, d.lat, d.lon, 0, d.radiusDeg).variation});
        f.meanBrightDust += f.brightDust.back().value / double(std::size(kBrightLands));
    }
    std::vector<double> widths;
    for (const Transect& t : kEdges) {
        f.edges.push_back(measureEdge(globe, t));
        widths.push_back(f.edges.back().width);
        f.largestEdgeDip = std::max(f.largestEdgeDip, f.edges.back().dip);
    }
    f.medianEdgeWidth = median(widths);
    for (const ShieldSite& s : kShields) {
        double r = s.radiusKm / kKmPerDegree;
        double disc = statsAround(globe, s.lat, s.lon, 0, 0.7 * r).mean;
        double ring = statsAround(globe, s.lat, s.lon, 1.3 * r, 1.8 * r).mean;
        double summit = statsAround(globe, s.lat, s.lon, 0, 0.3 * r).mean;
        double flanks = statsAround(globe, s.lat, s.lon, 0.3 * r, 0.7 * r).mean;
        f.shields.push_back({s.name, disc / ring, summit / flanks});
    }
    return f;
}

CapFigures measureCap(const Image& colour, bool north)
{
    const int w = colour.width(), h = colour.height();
    const double cellKm2 = (360.0 / w) * (180.0 / h) * kKmPerDegree * kKmPerDegree;
    CapFigures cap;
    Vec3 sum{0, 0, 0};
    for (int y = 0; y < h; ++y) {
        double lat = latitudeOfRow(y, h);
        if (north ? lat < 70 : lat > -70) continue;
        for (int x = 0; x < w; ++x) {
            Rgb c = colour.rgb(x, y);
            // Bright and nearly grey: ice, not the dust around it.
            if (luma(c) < 0.62 || c.b < 0.72 * c.r) continue;
            double area = cellKm2 * std::cos(lat * kPi / 180);
            cap.areaKm2 += area;
            sum = sum + areoPoint(lat, longitudeOfColumn(x, w)) * area;
        }
    }
    if (cap.areaKm2 > 0) areoCoords(normalize(sum), cap.centreLat, cap.centreLon);
    return cap;
}
