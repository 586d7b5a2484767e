#include "tools/look/look_measures.h"

#include "tools/lib/byte_writer.h"
#include "tools/lib/icon_file.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

double luma(const Image& picture, int x, int y)
{
    const float* p = picture.pixel(x, y);
    return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
}

Image loadPicture(const std::string& path)
{
    std::vector<uint8_t> file = readFile(path);
    int width, height, channels;
    unsigned char* pixels = stbi_load_from_memory(file.data(), int(file.size()), &width, &height, &channels, 3);
    if (!pixels) fail("cannot decode " + path);
    Image picture(width, height, 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = pixels + (size_t(y) * size_t(width) + size_t(x)) * 3;
            picture.setRgb(x, y, Rgb{float(p[0]), float(p[1]), float(p[2])});
        }
    }
    stbi_image_free(pixels);
    return picture;
}

std::vector<Image> loadIconOverBlack(const std::string& path)
{
    std::vector<Image> pictures;
    for (const IconImage& icon : readIconFile(readFile(path))) {
        Image picture(icon.colour.width(), icon.colour.height(), 3);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                picture.setRgb(x, y, icon.colour.rgb(x, y) * (255 * icon.coverage.pixel(x, y)[0]));
            }
        }
        pictures.push_back(picture);
    }
    return pictures;
}

namespace {

double median(std::vector<double>& values)
{
    if (values.empty()) return 0;
    auto middle = values.begin() + long(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

bool inside(const Image& picture, int x, int y) { return x >= 0 && y >= 0 && x < picture.width() && y < picture.height(); }

}  // namespace

LitSurface litSurface(const Image& picture, double floor)
{
    std::vector<double> r, g, b, l;
    for (int y = 1; y + 1 < picture.height(); ++y) {
        for (int x = 1; x + 1 < picture.width(); ++x) {
            bool lit = true;
            for (int dy = -1; dy <= 1 && lit; ++dy) {
                for (int dx = -1; dx <= 1 && lit; ++dx) lit = luma(picture, x + dx, y + dy) >= floor;
            }
            if (!lit) continue;
            const float* p = picture.pixel(x, y);
            r.push_back(p[0]);
            g.push_back(p[1]);
            b.push_back(p[2]);
            l.push_back(luma(picture, x, y));
        }
    }
    LitSurface s;
    s.share = double(l.size()) / (double(picture.width()) * picture.height());
    s.r = median(r);
    s.g = median(g);
    s.b = median(b);
    s.luma = median(l);
    return s;
}

std::vector<Patch> patches(int width, int height, const std::function<bool(int x, int y)>& member, bool wrapX,
                           std::vector<int>* labels)
{
    std::vector<char> seen(size_t(width) * size_t(height), 0);
    if (labels) labels->assign(seen.size(), -1);
    std::vector<Patch> found;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (seen[size_t(y) * size_t(width) + size_t(x)] || !member(x, y)) continue;
            Patch patch;
            std::vector<std::pair<int, int>> stack{{x, y}};
            seen[size_t(y) * size_t(width) + size_t(x)] = 1;
            while (!stack.empty()) {
                auto [cx, cy] = stack.back();
                stack.pop_back();
                if (labels) (*labels)[size_t(cy) * size_t(width) + size_t(cx)] = int(found.size());
                ++patch.area;
                patch.x += cx;
                patch.y += cy;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    int nx = wrapX ? (cx + dx + width) % width : cx + dx, ny = cy + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    char& s = seen[size_t(ny) * size_t(width) + size_t(nx)];
                    if (s || !member(nx, ny)) continue;
                    s = 1;
                    stack.push_back({nx, ny});
                }
            }
            patch.x /= double(patch.area);
            patch.y /= double(patch.area);
            found.push_back(patch);
        }
    }
    return found;
}

// The planet's ground is rust red, its darkest markings too; the sky's stars
// and its galaxy, and a pale outline around the disc, are not.
constexpr double kRustRedOverBlue = 1.6;

PlanetOutline planetOutline(const Image& picture, double floor, int width)
{
    const int w = picture.width(), h = picture.height();
    std::vector<int> labels;
    std::vector<Patch> lit = patches(w, h, [&](int x, int y) {
        const float* p = picture.pixel(x, y);
        return luma(picture, x, y) >= floor && p[0] >= kRustRedOverBlue * p[2];
    }, false, &labels);
    PlanetOutline outline;
    if (lit.empty()) return outline;
    const int planet = int(std::max_element(lit.begin(), lit.end(), [](const Patch& a, const Patch& b) {
                               return a.area < b.area;
                           }) - lit.begin());
    auto onPlanet = [&](int x, int y) { return labels[size_t(y) * size_t(w) + size_t(x)] == planet; };
    // Space: what lies off the planet and reaches the picture's edges (dark
    // markings and craters inside the disc are no part of its outline).
    std::vector<int> offLabels;
    std::vector<Patch> off = patches(w, h, [&](int x, int y) { return !onPlanet(x, y); }, false, &offLabels);
    std::vector<char> reachesEdge(off.size(), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int label = offLabels[size_t(y) * size_t(w) + size_t(x)];
            if (label >= 0 && (x == 0 || y == 0 || x == w - 1 || y == h - 1)) reachesEdge[size_t(label)] = 1;
        }
    }
    auto inSpace = [&](int x, int y) {
        if (!inside(picture, x, y)) return false;
        int label = offLabels[size_t(y) * size_t(w) + size_t(x)];
        return label >= 0 && reachesEdge[size_t(label)];
    };
    auto onOutline = [&](int x, int y) {
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            if (inSpace(x + dx, y + dy)) return true;
        }
        return false;
    };
    std::vector<double> rim, surface;
    std::vector<char> nearOutline(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!onPlanet(x, y) || !onOutline(x, y)) continue;
            // The brightest pixel across the outline here, on either side:
            // the crest of a bright ring, or the surface itself where there
            // is none.
            double crest = 0;
            for (int dy = -width; dy <= width; ++dy) {
                for (int dx = -width; dx <= width; ++dx) {
                    if (!inside(picture, x + dx, y + dy)) continue;
                    crest = std::max(crest, luma(picture, x + dx, y + dy));
                    nearOutline[size_t(y + dy) * size_t(w) + size_t(x + dx)] = 1;
                }
            }
            rim.push_back(crest);
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (onPlanet(x, y) && !nearOutline[size_t(y) * size_t(w) + size_t(x)]) surface.push_back(luma(picture, x, y));
        }
    }
    outline.rimPixels = rim.size();
    outline.rim = median(rim);
    outline.surface = median(surface);
    return outline;
}

double borderMeanLuma(const Image& picture, int width)
{
    double sum = 0;
    size_t count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            bool border = std::min({x, y, picture.width() - 1 - x, picture.height() - 1 - y}) < width;
            if (!border) continue;
            sum += luma(picture, x, y);
            ++count;
        }
    }
    return count ? sum / double(count) : 0;
}

SunDisc sunDisc(const Image& picture)
{
    std::vector<Patch> saturated = patches(picture.width(), picture.height(), [&](int x, int y) {
        const float* p = picture.pixel(x, y);
        return p[0] >= 250 && p[1] >= 250 && p[2] >= 250;
    }, false);
    SunDisc best;
    if (saturated.empty()) return best;
    const Patch& largest = *std::max_element(saturated.begin(), saturated.end(),
                                             [](const Patch& a, const Patch& b) { return a.area < b.area; });
    best.x = largest.x;
    best.y = largest.y;
    best.radius = std::sqrt(double(largest.area) / 3.14159265358979);
    for (int k = 0; k < 3; ++k) {
        std::vector<double> ring;
        double circle = kRayCircles[k];
        for (int step = 0; step < 720; ++step) {
            double angle = step * 3.14159265358979 / 360;
            int x = int(std::lround(best.x + circle * std::cos(angle))), y = int(std::lround(best.y + circle * std::sin(angle)));
            if (inside(picture, x, y)) ring.push_back(luma(picture, x, y));
        }
        if (ring.size() < 100) continue;
        std::sort(ring.begin(), ring.end());
        best.rayContrast[k] = ring[ring.size() * 98 / 100] - ring[ring.size() / 2];
    }
    return best;
}

double nearWhiteShare(const Image& picture)
{
    size_t count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const float* p = picture.pixel(x, y);
            count += p[0] > 240 && p[1] > 240 && p[2] > 220;
        }
    }
    return 1000.0 * double(count) / (double(picture.width()) * picture.height());
}

std::vector<Peak> brightPoints(const Image& picture, double floor)
{
    const int width = picture.width(), height = picture.height();
    Image l(width, height, 1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) l.pixel(x, y)[0] = float(luma(picture, x, y));
    }
    auto at = [&](int x, int y) { return double(l.pixel(x, y)[0]); };
    std::vector<Peak> peaks;
    for (int y = 2; y + 2 < height; ++y) {
        for (int x = 2; x + 2 < width; ++x) {
            double v = at(x, y);
            if (v < floor) continue;
            // The largest of its neighbourhood; of equal neighbours the first
            // in reading order.
            bool highest = true;
            for (int dy = -1; dy <= 1 && highest; ++dy) {
                for (int dx = -1; dx <= 1 && highest; ++dx) {
                    double n = at(x + dx, y + dy);
                    highest = n < v || (n == v && (dy > 0 || (dy == 0 && dx >= 0)));
                }
            }
            if (!highest) continue;
            double ring = 0;
            for (int k = -2; k <= 2; ++k) ring += at(x + k, y - 2) + at(x + k, y + 2);
            for (int k = -1; k <= 1; ++k) ring += at(x - 2, y + k) + at(x + 2, y + k);
            if (v - ring / 16 < floor / 2) continue;
            peaks.push_back({x, y, v, ring / 16, 0});
        }
    }
    for (Peak& p : peaks) {
        // The connected patch around the peak at half its height over the
        // background or more, within 8 pixels.
        double half = (p.value + p.background) / 2;
        std::vector<std::pair<int, int>> stack{{p.x, p.y}};
        std::vector<char> seen(17 * 17, 0);
        seen[8 * 17 + 8] = 1;
        while (!stack.empty()) {
            auto [cx, cy] = stack.back();
            stack.pop_back();
            ++p.halfMaximum;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                int nx = cx + dx, ny = cy + dy, ox = nx - p.x + 8, oy = ny - p.y + 8;
                if (ox < 0 || oy < 0 || ox > 16 || oy > 16 || !inside(picture, nx, ny)) continue;
                if (seen[size_t(oy * 17 + ox)] || at(nx, ny) < half) continue;
                seen[size_t(oy * 17 + ox)] = 1;
                stack.push_back({nx, ny});
            }
        }
    }
    std::sort(peaks.begin(), peaks.end(), [](const Peak& a, const Peak& b) { return a.value > b.value; });
    return peaks;
}

int countAtLeast(const std::vector<Peak>& peaks, double level)
{
    return int(std::count_if(peaks.begin(), peaks.end(), [&](const Peak& p) { return p.value >= level; }));
}
