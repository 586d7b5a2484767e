#include "albedo_regions.h"

#include "noise.h"
#include "parallel.h"
#include "shaping.h"
#include "wind.h"

#include <algorithm>
#include <cmath>

namespace {

struct Corner {
    double lon, lat;  // east longitude may run past 0 or 360 to keep an outline whole
};

struct Region {
    const char* name;
    double lat, lon;  // where the name goes
    double tone;      // > 0 dark, < 0 bright
    std::vector<Corner> outline;
};

// Later outlines are painted over earlier ones: the broad bright lands first,
// the dark markings over them, and last the bright lands that cut into the
// dark belt (Hesperia, Atlantis) and the floors of the great basins.
// Centres follow the published albedo nomenclature; the outlines follow the
// shapes of the markings on published albedo maps.
const Region kRegions[] = {
    // Bright lands.
    // The volcanic plateau of Tharsis, around the line of its three great
    // volcanoes, is the dustiest and brightest of them.
    {"Tharsis", 5, 262, -0.6, {{226, -12}, {230, 5}, {238, 18}, {250, 26}, {262, 24}, {268, 8}, {264, -10}, {250, -20}, {235, -20}}},
    {"Amazonis", 15, 200, -0.4, {{180, -2}, {184, 30}, {200, 40}, {220, 38}, {226, 15}, {212, -4}}},
    {"", 0, 0, -0.3, {{218, 8}, {226, 4}, {236, 12}, {240, 26}, {230, 36}, {220, 30}}},  // Olympus Mons and its aureole
    {"", 0, 0, -0.3, {{185, -5}, {215, -5}, {228, -15}, {225, -24}, {205, -23}, {188, -20}}},  // Memnonia
    {"Arabia", 22, 5, -0.55,
     {{345, 8}, {352, 25}, {368, 40}, {395, 42}, {425, 32}, {428, 15}, {410, 4}, {385, 2}, {362, 2}}},
    {"Elysium", 25, 147, -0.5, {{128, 15}, {135, 28}, {142, 35}, {158, 37}, {166, 24}, {152, 12}}},
    {"", 0, 0, -0.3, {{298, 2}, {303, 16}, {312, 32}, {330, 33}, {336, 22}, {330, 10}, {318, 4}, {305, 0}}},  // Chryse, Xanthe
    {"", 0, 0, -0.25, {{240, 35}, {262, 36}, {290, 34}, {305, 40}, {300, 50}, {280, 54}, {250, 52}, {238, 45}}},  // Tempe, Arcadia
    {"", 0, 0, -0.35, {{79, 8}, {87, 3}, {95, 9}, {93, 19}, {83, 19}}},  // Isidis
    {"Thaumasia", -35, 282, -0.3, {{255, -16}, {270, -15}, {290, -17}, {298, -28}, {292, -42}, {275, -45}, {260, -42}, {252, -30}}},
    {"", 0, 0, -0.25, {{-15, -14}, {5, -12}, {25, -13}, {45, -15}, {50, -20}, {30, -22}, {10, -21}, {-10, -20}}},  // Deucalionis
    {"", 0, 0, -0.2, {{-20, -36}, {20, -35}, {35, -37}, {30, -50}, {0, -52}, {-25, -48}}},  // Noachis
    {"", 0, 0, -0.2, {{120, -40}, {180, -43}, {240, -47}, {240, -55}, {180, -55}, {120, -50}}},  // Eridania, Electris, Phaethontis

    // The dark markings. Syrtis Major: a wedge from its broad base on the
    // equator, narrowing north to about 28 N and running on as the thin
    // Nilosyrtis into the dark tongue of Utopia.
    {"Syrtis Major", 8.4, 69.5, 0.95,
     {{55, -4}, {58, 0}, {60, 5}, {62, 10}, {64, 15}, {66, 20}, {67.5, 25}, {69, 28}, {71, 26}, {72, 21}, {74, 16}, {76, 11},
      {78, 7}, {81, 4}, {85, 1}, {89, -2}, {92, -5}, {80, -9}, {68, -9}, {60, -8}}},
    {"", 0, 0, 0.6, {{66, 25}, {70, 26}, {73, 31}, {77, 37}, {82, 42}, {80, 45}, {75, 41}, {70, 35}, {66, 30}}},  // Nilosyrtis
    {"", 0, 0, 0.5,
     {{75, 40}, {85, 42}, {100, 40}, {112, 43}, {125, 48}, {135, 55}, {125, 60}, {105, 60}, {88, 57}, {76, 52}, {72, 45}}},  // Utopia, Casius
    {"", 0, 0, 0.35, {{92, 14}, {105, 10}, {118, 6}, {128, 5}, {126, 1}, {112, 1}, {100, 5}, {90, 10}}},  // Amenthes, Nepenthes
    {"Sinus Sabaeus", -8, 20, 0.85,
     {{2, -2}, {12, -3}, {22, -1.5}, {32, -3}, {42, -2}, {52, -1}, {58, -3}, {62, -8}, {56, -12}, {46, -13}, {36, -14}, {26, -12},
      {16, -13}, {6, -11}, {0, -8}}},
    // Sinus Meridiani ends westwards in Dawes' forked bay: two dark horns
    // pointing north either side of the prime meridian, a bright tongue
    // between them.
    {"Sinus Meridiani", -3, 0, 0.95,
     {{-20, -9}, {-18, -4}, {-14, -1}, {-12, 3}, {-10, 6.5}, {-7, 7}, {-5, 4}, {-3.5, 1}, {-2, -1}, {0, -1}, {1.5, 1},
      {2.5, 3.5}, {4, 6}, {7, 6}, {9, 3}, {12, -1}, {12, -8}, {5, -10}, {-5, -11}, {-13, -11}}},
    // Margaritifer Sinus: a bay pointing north towards Oxia Palus.
    {"Margaritifer Sinus", -10, 335, 0.8,
     {{322, -22}, {327, -12}, {331, -5}, {334, 0}, {337, 2}, {340, -1}, {343, -6}, {348, -9}, {346, -15}, {340, -20}}},
    {"", 0, 0, 0.55, {{337, 4}, {342, 3}, {347, 6}, {347, 11}, {342, 13}, {338, 10}}},  // Oxia Palus
    {"Aurorae Sinus", -15, 310, 0.8, {{296, -9}, {305, -8}, {314, -9}, {320, -12}, {324, -17}, {315, -22}, {302, -20}, {293, -15}}},
    {"", 0, 0, 0.55, {{280, -7}, {290, -9}, {298, -10}, {306, -11}, {306, -15}, {296, -14}, {288, -12}, {280, -10}}},  // Coprates
    {"", 0, 0, 0.6, {{268, -3}, {276, -3}, {282, -6}, {280, -9}, {270, -8}}},  // Tithonius Lacus
    {"", 0, 0, 0.5, {{246, -8}, {254, -8}, {257, -12}, {253, -16}, {246, -15}}},  // Phoenicis Lacus
    {"Mare Erythraeum", -25, 320, 0.8,
     {{283, -24}, {290, -19}, {300, -18}, {310, -20}, {322, -18}, {330, -15}, {340, -15}, {348, -17}, {352, -22}, {350, -30},
      {342, -37}, {332, -40}, {322, -39}, {310, -40}, {300, -43}, {290, -42}, {285, -33}}},
    // Solis Lacus, the "Eye of Mars": a dark oval in the bright ring of
    // Thaumasia, joined east to Aurorae Sinus by the thin Nectar.
    {"Solis Lacus", -26, 275, 0.95,
     {{263, -27}, {265, -24}, {269, -22.5}, {274, -22.5}, {279, -24}, {281, -27}, {279, -30}, {274, -31.5}, {268, -31}, {264, -29.5}}},
    {"", 0, 0, 0.55, {{281, -26}, {288, -24}, {296, -22}, {297, -25}, {288, -28}, {281, -29}}},  // Nectar
    // Aonius Sinus and Bosporos close the ring of Thaumasia in the south.
    {"", 0, 0, 0.55,
     {{240, -38}, {255, -42}, {270, -45}, {285, -44}, {295, -40}, {300, -44}, {292, -49}, {275, -50}, {258, -49}, {242, -45}}},
    {"Mare Sirenum", -30, 205, 0.85,
     {{176, -27}, {190, -25}, {205, -26}, {218, -28}, {230, -32}, {240, -37}, {246, -42}, {236, -43}, {222, -40}, {205, -40},
      {190, -41}, {178, -37}}},
    // Mare Cimmerium, with the promontory of Laestrygon pointing north.
    {"Mare Cimmerium", -20, 145, 0.85,
     {{114, -12}, {122, -9}, {132, -8}, {140, -5}, {145, -2}, {149, -5}, {155, -9}, {165, -12}, {175, -18}, {182, -26}, {180, -33},
      {168, -35}, {152, -33}, {138, -31}, {126, -30}, {116, -24}}},
    {"Mare Tyrrhenum", -15, 100, 0.8,
     {{82, -5}, {92, -3}, {102, -4}, {112, -7}, {118, -12}, {114, -20}, {106, -27}, {96, -29}, {86, -26}, {80, -18}}},
    {"", 0, 0, 0.55, {{60, -14}, {80, -12}, {85, -22}, {70, -26}, {58, -20}}},  // Iapygia
    {"", 0, 0, 0.5,
     {{-15, -21}, {5, -21}, {25, -22}, {40, -22}, {48, -26}, {40, -30}, {20, -29}, {0, -30}, {-15, -28}}},  // Pandorae Fretum
    {"", 0, 0, 0.55, {{28, -27}, {42, -25}, {52, -30}, {48, -36}, {36, -36}, {28, -32}}},                 // Mare Serpentis
    {"", 0, 0, 0.5, {{36, -36}, {44, -38}, {48, -48}, {46, -58}, {38, -55}, {34, -45}}},                  // Hellespontus
    {"", 0, 0, 0.45, {{88, -30}, {100, -35}, {102, -45}, {92, -50}, {84, -42}}},                          // Mare Hadriaticum
    {"", 0, 0, 0.4, {{100, -52}, {180, -55}, {220, -58}, {215, -66}, {160, -64}, {105, -62}}},             // Mare Chronium
    {"", 0, 0, 0.4, {{300, -58}, {340, -56}, {380, -60}, {420, -64}, {400, -70}, {340, -70}, {305, -66}}},  // Mare Australe
    // Mare Acidalium: a broad, lobed dark plain centred near 47 N, narrowing
    // south to Niliacus Lacus near 25 N; northwards it grows fainter and runs
    // west into Mare Boreum and on into the dark plains around the cap.
    {"", 0, 0, 0.55,
     {{300, 50}, {320, 49}, {345, 52}, {362, 52}, {358, 58}, {347, 64}, {330, 66}, {310, 62}, {290, 60}, {286, 55}}},
    {"Mare Acidalium", 46.7, 330, 0.9,
     {{317, 32}, {318, 27}, {322, 24}, {328, 23}, {334, 25}, {338, 29}, {342, 30}, {346, 33}, {352, 37}, {357, 41}, {360, 46},
      {358, 51}, {352, 53}, {346, 57}, {338, 55}, {330, 58}, {320, 57}, {312, 54}, {304, 55}, {298, 52}, {301, 48}, {304, 45},
      {306, 41}, {311, 40}, {315, 36}}},
    {"", 0, 0, 0.4, {{260, 55}, {290, 56}, {300, 60}, {290, 64}, {260, 62}}},  // Mare Boreum
    {"", 0, 0, 0.6, {{140, 8}, {150, 9}, {162, 12}, {175, 17}, {172, 20}, {160, 16}, {148, 13}, {138, 11}}},  // Cerberus
    {"", 0, 0, 0.4, {{175, 40}, {190, 42}, {195, 48}, {182, 50}, {172, 46}}},  // Propontis
    {"", 0, 0, 0.4, {{120, 32}, {135, 33}, {140, 40}, {130, 44}, {118, 40}}},  // Aetheria

    // Bright lands cutting into the dark belt, and the basin floors.
    {"Hesperia", -25, 122, -0.35,
     {{110, -12}, {116, -11}, {122, -18}, {128, -27}, {131, -35}, {124, -37}, {117, -28}, {112, -20}}},
    {"", 0, 0, -0.25, {{175, -29}, {181, -26}, {189, -35}, {187, -45}, {178, -42}}},  // Atlantis
    {"", 0, 0, -0.7, {{52, -38}, {62, -31}, {75, -30}, {88, -34}, {92, -42}, {86, -51}, {72, -55}, {58, -51}, {50, -44}}},  // Hellas
    {"", 0, 0, -0.5, {{305, -44}, {316, -41}, {328, -44}, {330, -52}, {322, -58}, {310, -58}, {302, -52}}},  // Argyre
};

struct Bounds {
    double lonMin = 1e9, lonMax = -1e9, latMin = 1e9, latMax = -1e9;
};

Bounds boundsOf(const std::vector<Corner>& outline)
{
    Bounds b;
    for (const Corner& c : outline) {
        b.lonMin = std::min(b.lonMin, c.lon), b.lonMax = std::max(b.lonMax, c.lon);
        b.latMin = std::min(b.latMin, c.lat), b.latMax = std::max(b.latMax, c.lat);
    }
    return b;
}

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

AlbedoChart::AlbedoChart() : width_(1440), height_(720), tone_(size_t(1440 * 720), 0.0f)
{
    std::vector<Bounds> bounds;
    for (const Region& r : kRegions) bounds.push_back(boundsOf(r.outline));
    parallelFor(height_, [&](int y) {
        double lat = 90 - (y + 0.5) * 180.0 / height_;
        for (int x = 0; x < width_; ++x) {
            double lon = (x + 0.5) * 360.0 / width_;
            for (size_t k = 0; k < std::size(kRegions); ++k) {
                const Bounds& b = bounds[k];
                if (lat < b.latMin || lat > b.latMax) continue;
                for (double l : {lon, lon + 360, lon - 360}) {
                    if (l >= b.lonMin && l <= b.lonMax && inside(kRegions[k].outline, l, lat)) {
                        tone_[size_t(y * width_ + x)] = float(kRegions[k].tone);
                        break;
                    }
                }
            }
        }
    });
    for (int pass = 0; pass < 2; ++pass) blur(tone_, width_, height_, 3);
    core_ = tone_;
    for (int pass = 0; pass < 3; ++pass) blur(core_, width_, height_, 12);
}

double AlbedoChart::sample(const std::vector<float>& field, Vec3 p) const
{
    double lat, lon;
    areoCoords(p, lat, lon);
    double fx = lon * width_ / 360.0 - 0.5, fy = (90 - lat) * height_ / 180.0 - 0.5;
    int x0 = int(std::floor(fx)), y0 = std::clamp(int(std::floor(fy)), 0, height_ - 1);
    int y1 = std::min(height_ - 1, y0 + 1);
    double tx = fx - x0, ty = std::clamp(fy - y0, 0.0, 1.0);
    auto at = [&](int x, int y) { return double(field[size_t(y * width_ + (x % width_ + width_) % width_)]); };
    return (at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx) * (1 - ty) + (at(x0, y1) * (1 - tx) + at(x0 + 1, y1) * tx) * ty;
}

double AlbedoChart::toneAt(Vec3 p) const { return sample(tone_, p); }

double AlbedoChart::coreAt(Vec3 p) const { return sample(core_, p); }

namespace {

// What changes only over hundreds of kilometres, evaluated on a grid a
// quarter as fine as the maps and interpolated: the noise is the costly part.
struct SlowFields {
    Vec3 warp;     // displaces the lookup into the chart: ragged outlines
    Vec3 wind;
    double fray;   // 0..1: how far this stretch of edge frays downwind
    double soft;   // half-width of the edge in tone
    double lanes;  // 0..1: lighter lanes along the wind
    double sheets; // 0..1: darker sheets of sand and lighter, dustier ground between
    double core;   // the chart's broad tone

    SlowFields operator*(double s) const
    {
        return {warp * s, wind * s, fray * s, soft * s, lanes * s, sheets * s, core * s};
    }
    SlowFields operator+(const SlowFields& o) const
    {
        return {warp + o.warp, wind + o.wind, fray + o.fray, soft + o.soft, lanes + o.lanes, sheets + o.sheets, core + o.core};
    }
};

SlowFields slowFieldsAt(Vec3 p, const AlbedoChart& chart)
{
    SlowFields f;
    f.warp = {fbm3(p * 5, 4, 0.55f, 21), fbm3(p * 5, 4, 0.55f, 23), fbm3(p * 5, 4, 0.55f, 25)};
    f.wind = windAt(p);
    f.fray = smoothstep(-0.1, 0.4, fbm3(p * 4, 3, 0.5f, 32));
    f.soft = 0.08 + 0.2 * smoothstep(-0.3, 0.3, fbm3(p * 3, 3, 0.5f, 31));
    f.lanes = smoothstep(0.1, 0.6, windStreaks(p, f.wind, 12, 33));
    f.sheets = smoothstep(-0.45, 0.45, fbm3(p * 14, 3, 0.55f, 37));
    f.core = chart.coreAt(p);
    return f;
}

}  // namespace

void addAlbedoRegions(PlanetLayers& layers, const AlbedoChart& chart)
{
    const SphereGrid& grid = layers.grid;
    const int step = 4;
    SphereGrid coarse(grid.width() / step, grid.height() / step);
    std::vector<SlowFields> slow(size_t(coarse.width()) * size_t(coarse.height()));
    parallelFor(coarse.height(), [&](int y) {
        for (int x = 0; x < coarse.width(); ++x) slow[coarse.index(x, y)] = slowFieldsAt(coarse.point(x, y), chart);
    });
    parallelFor(grid.height(), [&](int y) {
        double fy = std::clamp((y + 0.5) / step - 0.5, 0.0, coarse.height() - 1.0);
        int y0 = std::min(int(fy), coarse.height() - 2);
        double ty = fy - y0;
        for (int x = 0; x < grid.width(); ++x) {
            double fx = (x + 0.5) / step - 0.5;
            int x0 = int(std::floor(fx));
            double tx = fx - x0;
            int xa = (x0 + coarse.width()) % coarse.width(), xb = (x0 + 1) % coarse.width();
            SlowFields f = (slow[coarse.index(xa, y0)] * (1 - tx) + slow[coarse.index(xb, y0)] * tx) * (1 - ty)
                           + (slow[coarse.index(xa, y0 + 1)] * (1 - tx) + slow[coarse.index(xb, y0 + 1)] * tx) * ty;
            Vec3 p = grid.point(x, y);
            Vec3 wind = normalize(f.wind);
            // Ragged, fractal outlines: the chart is read through a warp.
            Vec3 fine{noise3(p * 22, 22), noise3(p * 22, 24), noise3(p * 22, 26)};
            Vec3 q = normalize(p + f.warp * 0.08 + fine * 0.018);
            // Sand and dust drift downwind: along streaks the ground carries
            // the tone of the ground upwind, so stretches of the edges fray
            // into fingers along the wind, dark over the bright and bright
            // over the dark.
            double drift = f.fray * smoothstep(0.2, 0.7, windStreaks(p, wind, 40, 27));
            double here = chart.toneAt(q), upwind = chart.toneAt(normalize(q - wind * (0.02 + 0.04 * f.fray)));
            double tone = here + (upwind - here) * drift;
            // Patchy: outliers of dark beyond the outlines, lighter parts within.
            double patches = fbm3(p * 9, 4, 0.6f, 29);
            tone = tone * (0.75 + 0.4 * patches) + 0.12 * patches;
            // Branching fingers: along the crests of a ridged field, the dark
            // reaches out from the edges of the markings into the bright
            // ground, forking as it goes.
            double nearEdge = smoothstep(-0.35, 0.2, tone) * smoothstep(0.9, 0.4, tone);
            tone += 0.45 * nearEdge * std::pow(double(ridged3(p * 14, 3, 0.5f, 39)), 3.0);
            double edge = smoothstep(0.3 - f.soft, 0.3 + f.soft, tone);
            // The great seas are darkest at their cores; narrow arms and
            // small outliers stay lighter, unless they are as dark as Solis
            // Lacus is.
            double depth = 0.35 + 0.65 * smoothstep(0.15, 0.75, std::max(f.core, here - 0.2));
            // Within them: dark dune fields and lighter dusty patches, lighter
            // lanes along the wind where dust settles between the sand
            // sheets, and in places fine bright tails drawn out by the wind.
            double mottle = 0.6 + 0.4 * smoothstep(-0.45, 0.45, fbm3(p * 30, 4, 0.55f, 30));
            double tails = f.fray * smoothstep(0.35, 0.75, windStreaks(p, wind, 90, 35));
            double dark = edge * depth * mottle * (0.7 + 0.3 * f.sheets) * (1 - 0.5 * f.lanes) * (1 - 0.3 * tails);
            // The bright lands: blanketed by dust, their edges fading over
            // hundreds of km into the ground around them, mottled where the
            // dust lies thinner.
            double dusty = 0.6 * tone + 0.4 * f.core;
            double bright = smoothstep(0.1, -0.6, dusty) * (0.7 + 0.25 * patches + 0.15 * fbm3(p * 40, 3, 0.5f, 36));
            size_t i = grid.index(x, y);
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
