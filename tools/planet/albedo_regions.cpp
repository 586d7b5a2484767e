#include "albedo_regions.h"

#include "noise.h"
#include "parallel.h"
#include "shaping.h"
#include "wind.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

struct Corner {
    double lon, lat;  // east longitude may run past 360 to keep an outline whole
};

struct Region {
    const char* name;
    double lat, lon;  // where the name goes
    double tone;      // > 0 dark, < 0 bright
    std::vector<Corner> outline;
};

// Later outlines are painted over earlier ones: broad bright lands first, the
// dark markings over them.
const Region kRegions[] = {
    {"Tharsis", 5, 262, -0.5, {{222, -5}, {230, 15}, {245, 28}, {262, 28}, {275, 10}, {272, -12}, {255, -20}, {235, -18}}},
    {"Amazonis", 15, 200, -0.45, {{182, 0}, {185, 30}, {200, 40}, {220, 38}, {228, 15}, {215, -5}}},
    {"Arabia", 22, 5, -0.55, {{350, 10}, {360, 25}, {380, 36}, {405, 36}, {420, 24}, {415, 6}, {390, 3}, {365, 4}}},
    {"Elysium", 25, 147, -0.5, {{128, 15}, {138, 32}, {158, 37}, {166, 24}, {152, 12}}},
    {"", 0, 0, -0.3, {{303, 16}, {312, 32}, {330, 33}, {334, 20}, {320, 10}}},
    {"", 0, 0, -0.35, {{79, 8}, {87, 3}, {95, 9}, {93, 19}, {83, 19}}},  // Isidis
    {"", 0, 0, -0.55, {{52, -38}, {62, -31}, {75, -30}, {88, -34}, {92, -42}, {86, -51}, {72, -55}, {58, -51}, {50, -44}}},  // Hellas
    {"", 0, 0, -0.5, {{305, -44}, {316, -41}, {328, -44}, {330, -52}, {322, -58}, {310, -58}, {302, -52}}},  // Argyre
    {"Thaumasia", -35, 282, -0.25, {{258, -18}, {290, -17}, {298, -30}, {290, -44}, {262, -44}, {254, -30}}},
    {"", 0, 0, -0.3, {{110, -8}, {118, -9}, {123, -30}, {113, -31}}},  // Hesperia, between the dark seas
    {"Syrtis Major", 8.4, 69.5, 0.95,
     {{56, -4}, {62, 4}, {64, 13}, {66, 21}, {68, 26}, {71, 22}, {74, 14}, {78, 6}, {82, 0}, {84, -6}, {70, -8}}},
    {"Sinus Sabaeus", -8, 20, 0.85,
     {{-2, -4}, {10, -3}, {25, -4}, {40, -3}, {56, -4}, {70, -8}, {60, -14}, {45, -14}, {30, -13}, {15, -11}, {0, -9}}},
    {"Sinus Meridiani", -3, 0, 0.9, {{-14, -6}, {-9, -1}, {-5, 2.5}, {-2, 0}, {1, 2.5}, {4, -1}, {2, -6}, {-6, -9}}},
    {"Margaritifer Sinus", -10, 335, 0.75,
     {{322, -22}, {328, -10}, {333, -3}, {338, -1}, {342, -5}, {350, -6}, {346, -15}, {340, -22}}},
    {"Mare Erythraeum", -25, 320, 0.8,
     {{292, -20}, {305, -18}, {322, -22}, {340, -22}, {350, -28}, {345, -38}, {330, -41}, {310, -39}, {296, -35}, {288, -27}}},
    {"Aurorae Sinus", -15, 310, 0.75, {{296, -10}, {305, -9}, {316, -12}, {322, -18}, {315, -22}, {300, -19}, {292, -14}}},
    {"Solis Lacus", -26, 275, 0.8, {{266, -24}, {270, -21}, {278, -21}, {283, -25}, {280, -30}, {272, -31}, {266, -28}}},
    {"", 0, 0, 0.5, {{282, -24}, {290, -21}, {296, -20}, {294, -24}, {284, -27}}},  // Nectar
    {"Mare Sirenum", -30, 205, 0.8,
     {{176, -24}, {190, -25}, {205, -26}, {220, -29}, {232, -33}, {236, -38}, {225, -40}, {205, -40}, {188, -41}, {176, -36}}},
    {"Mare Cimmerium", -20, 145, 0.85,
     {{116, -14}, {128, -10}, {145, -8}, {160, -10}, {172, -14}, {182, -22}, {180, -32}, {165, -35}, {145, -32}, {130, -30}, {118, -26}}},
    {"Mare Tyrrhenum", -15, 100, 0.8, {{80, -6}, {95, -4}, {108, -6}, {114, -12}, {110, -22}, {100, -28}, {88, -26}, {80, -18}}},
    {"", 0, 0, 0.55, {{60, -14}, {80, -12}, {85, -22}, {70, -26}, {58, -20}}},  // Iapygia
    {"", 0, 0, 0.5, {{340, -22}, {355, -20}, {375, -19}, {395, -20}, {405, -24}, {400, -30}, {375, -29}, {355, -30}, {345, -30}}},  // Pandorae Fretum
    {"", 0, 0, 0.45, {{38, -36}, {45, -38}, {48, -48}, {44, -56}, {38, -53}, {36, -44}}},  // Hellespontus
    {"", 0, 0, 0.45, {{88, -30}, {100, -35}, {102, -45}, {92, -50}, {84, -42}}},  // Mare Hadriaticum
    {"", 0, 0, 0.45, {{100, -52}, {180, -55}, {220, -58}, {215, -66}, {160, -64}, {105, -62}}},  // Mare Chronium
    {"", 0, 0, 0.4, {{300, -58}, {340, -56}, {380, -60}, {420, -64}, {400, -70}, {340, -70}, {305, -66}}},  // Mare Australe
    {"Mare Acidalium", 46.7, 330, 0.85,
     {{306, 55}, {315, 60}, {330, 62}, {345, 60}, {352, 54}, {350, 46}, {342, 40}, {336, 33}, {332, 27}, {327, 27},
      {324, 34}, {318, 42}, {308, 48}}},
    {"", 0, 0, 0.55,
     {{66, 28}, {75, 32}, {90, 37}, {110, 42}, {125, 48}, {130, 56}, {115, 58}, {95, 54}, {80, 46}, {68, 36}}},
    {"", 0, 0, 0.6, {{142, 9}, {152, 10}, {162, 13}, {172, 18}, {168, 21}, {158, 17}, {146, 14}}},  // Cerberus
    {"", 0, 0, 0.4, {{175, 40}, {190, 42}, {195, 48}, {182, 50}, {172, 46}}},  // Propontis
    {"", 0, 0, 0.5, {{246, -9}, {254, -9}, {255, -14}, {246, -15}}},  // Phoenicis Lacus
    {"", 0, 0, 0.55, {{268, -4}, {282, -4}, {282, -8}, {268, -9}}},  // Tithonius Lacus
};

bool inside(const std::vector<Corner>& outline, double lon, double lat)
{
    bool in = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Corner &a = outline[i], &b = outline[j];
        if ((a.lat > lat) != (b.lat > lat) && lon < a.lon + (b.lon - a.lon) * (lat - a.lat) / (b.lat - a.lat)) in = !in;
    }
    return in;
}

// Box blur of a wrapped equirectangular field, `radius` cells each way.
void blur(std::vector<float>& field, int width, int height, int radius)
{
    std::vector<float> tmp(field.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            for (int d = -radius; d <= radius; ++d) sum += field[size_t(y * width + (x + d + width) % width)];
            tmp[size_t(y * width + x)] = float(sum / (2 * radius + 1));
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            for (int d = -radius; d <= radius; ++d) sum += tmp[size_t(std::clamp(y + d, 0, height - 1) * width + x)];
            field[size_t(y * width + x)] = float(sum / (2 * radius + 1));
        }
    }
}

}  // namespace

AlbedoChart::AlbedoChart() : width_(720), height_(360), tone_(size_t(720 * 360), 0.0f)
{
    for (int y = 0; y < height_; ++y) {
        double lat = 90 - (y + 0.5) * 180.0 / height_;
        for (int x = 0; x < width_; ++x) {
            double lon = (x + 0.5) * 360.0 / width_;
            for (const Region& r : kRegions) {
                if (inside(r.outline, lon, lat) || inside(r.outline, lon + 360, lat) || inside(r.outline, lon - 360, lat)) {
                    tone_[size_t(y * width_ + x)] = float(r.tone);
                }
            }
        }
    }
    for (int pass = 0; pass < 3; ++pass) blur(tone_, width_, height_, 3);
}

double AlbedoChart::toneAt(Vec3 p) const
{
    double lat, lon;
    areoCoords(p, lat, lon);
    double fx = lon * width_ / 360.0 - 0.5, fy = (90 - lat) * height_ / 180.0 - 0.5;
    int x0 = int(std::floor(fx)), y0 = std::clamp(int(std::floor(fy)), 0, height_ - 1);
    int y1 = std::min(height_ - 1, y0 + 1);
    double tx = fx - x0, ty = std::clamp(fy - y0, 0.0, 1.0);
    auto at = [&](int x, int y) { return double(tone_[size_t(y * width_ + (x % width_ + width_) % width_)]); };
    return (at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx) * (1 - ty) + (at(x0, y1) * (1 - tx) + at(x0 + 1, y1) * tx) * ty;
}

void addAlbedoRegions(PlanetLayers& layers, const AlbedoChart& chart)
{
    const SphereGrid& grid = layers.grid;
    parallelFor(grid.height(), [&](int y) {
        for (int x = 0; x < grid.width(); ++x) {
            Vec3 p = grid.point(x, y);
            // Ragged, fractal edges from a warped lookup, drawn out downwind
            // into streaks.
            Vec3 warp{fbm3(p * 5, 5, 0.55f, 21), fbm3(p * 5, 5, 0.55f, 23), fbm3(p * 5, 5, 0.55f, 25)};
            Vec3 wind = windAt(p);
            double streaks = fbm3(p * 40 + wind * 25.0, 3, 0.5f, 28);
            Vec3 fine{fbm3(p * 22, 3, 0.5f, 22), fbm3(p * 22, 3, 0.5f, 24), fbm3(p * 22, 3, 0.5f, 26)};
            Vec3 q = normalize(p + warp * 0.07 + fine * 0.02 + wind * (0.02 * streaks));
            // Patchy: darker cores, lighter parts and outliers around them.
            double patches = fbm3(p * 9, 5, 0.6f, 29);
            double tone = chart.toneAt(q) * (0.7 + 0.5 * patches) + 0.15 * patches;
            size_t i = grid.index(x, y);
            // Inside the dark areas: mottled by patches of lighter dust and
            // darker dune fields.
            double mottle = 0.75 + 0.25 * smoothstep(-0.4, 0.4, fbm3(p * 30, 4, 0.55f, 30));
            // Some edges are crisp, others fade out over hundreds of km; the
            // darkest seas are darkest at their cores.
            double soft = 0.1 + 0.2 * smoothstep(-0.3, 0.3, fbm3(p * 3, 3, 0.5f, 31));
            double dark = (0.4 * smoothstep(0.3 - soft, 0.3 + soft, tone) + 0.6 * smoothstep(0.15, 0.75, tone)) * mottle;
            double bright = (0.8 + 0.25 * patches) * smoothstep(0.0, -0.5, tone);
            dark *= 1 - std::min(1.0, double(layers.dust[i]));
            layers.dark[i] = std::max(layers.dark[i], float(dark));
            layers.dust[i] = std::max(layers.dust[i], float(bright));
        }
    });
}

std::vector<Landmark> albedoLandmarks()
{
    std::vector<Landmark> out;
    for (const Region& r : kRegions) {
        if (*r.name) out.push_back({r.name, r.lat, r.lon});
    }
    return out;
}
