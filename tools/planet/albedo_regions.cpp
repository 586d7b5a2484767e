#include "tools/planet/albedo_regions.h"

#include "tools/lib/noise.h"
#include "tools/lib/parallel.h"
#include "tools/lib/shaping.h"
#include "tools/planet/noise_seeds.h"
#include "tools/planet/wind.h"

#include <algorithm>
#include <cmath>

namespace {

struct Corner {
    double lat, lon;  // east longitude may run past 0 or 360 to keep an outline whole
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
    // volcanoes, is dusty and bright, though less so than Arabia.
    {"Tharsis", 5, 262, -0.5, {{-12, 226}, {5, 230}, {18, 238}, {26, 250}, {24, 262}, {8, 268}, {-10, 264}, {-20, 250}, {-20, 235}}},
    {"Amazonis", 15, 200, -0.4, {{-2, 180}, {30, 184}, {40, 200}, {38, 220}, {15, 226}, {-4, 212}}},
    {"", 0, 0, -0.3, {{8, 218}, {4, 226}, {12, 236}, {26, 240}, {36, 230}, {30, 220}}},  // Olympus Mons and its aureole
    {"", 0, 0, -0.3, {{-5, 185}, {-5, 215}, {-15, 228}, {-24, 225}, {-23, 205}, {-20, 188}}},  // Memnonia
    {"Arabia", 22, 5, -0.55,
     {{8, 345}, {25, 352}, {40, 368}, {42, 395}, {32, 425}, {15, 428}, {4, 410}, {2, 385}, {2, 362}}},
    {"Elysium", 25, 147, -0.5, {{15, 128}, {28, 135}, {35, 142}, {37, 158}, {24, 166}, {12, 152}}},
    {"", 0, 0, -0.3, {{2, 298}, {16, 303}, {32, 312}, {33, 330}, {22, 336}, {10, 330}, {4, 318}, {0, 305}}},  // Chryse, Xanthe
    {"", 0, 0, -0.25, {{35, 240}, {36, 262}, {34, 290}, {40, 305}, {50, 300}, {54, 280}, {52, 250}, {45, 238}}},  // Tempe, Arcadia
    {"", 0, 0, -0.35, {{8, 79}, {3, 87}, {9, 95}, {19, 93}, {19, 83}}},  // Isidis
    {"Thaumasia", -35, 282, -0.3, {{-16, 255}, {-15, 270}, {-17, 290}, {-28, 298}, {-42, 292}, {-45, 275}, {-42, 260}, {-30, 252}}},
    {"", 0, 0, -0.25, {{-14, -15}, {-12, 5}, {-13, 25}, {-15, 45}, {-20, 50}, {-22, 30}, {-21, 10}, {-20, -10}}},  // Deucalionis
    {"", 0, 0, -0.2, {{-36, -20}, {-35, 20}, {-37, 35}, {-50, 30}, {-52, 0}, {-48, -25}}},  // Noachis
    {"", 0, 0, -0.2, {{-40, 120}, {-43, 180}, {-47, 240}, {-55, 240}, {-55, 180}, {-50, 120}}},  // Eridania, Electris, Phaethontis

    // The dark markings. Syrtis Major: a wedge from its broad base on the
    // equator, narrowing north to about 28 N and running on as the thin
    // Nilosyrtis into the dark tongue of Utopia.
    {"Syrtis Major", 8.4, 69.5, 0.95,
     {{-4, 55}, {0, 58}, {5, 60}, {10, 62}, {15, 64}, {20, 66}, {25, 67.5}, {28, 69}, {26, 71}, {21, 72}, {16, 74}, {11, 76},
      {7, 78}, {4, 81}, {1, 85}, {-2, 89}, {-5, 92}, {-9, 80}, {-9, 68}, {-8, 60}}},
    {"", 0, 0, 0.6, {{25, 66}, {26, 70}, {31, 73}, {37, 77}, {42, 82}, {45, 80}, {41, 75}, {35, 70}, {30, 66}}},  // Nilosyrtis
    {"", 0, 0, 0.5,
     {{40, 75}, {42, 85}, {40, 100}, {43, 112}, {48, 125}, {55, 135}, {60, 125}, {60, 105}, {57, 88}, {52, 76}, {45, 72}}},  // Utopia, Casius
    {"", 0, 0, 0.35, {{14, 92}, {10, 105}, {6, 118}, {5, 128}, {1, 126}, {1, 112}, {5, 100}, {10, 90}}},  // Amenthes, Nepenthes
    // Sinus Sabaeus: an east-west band 180 to 360 km wide along 8-10 S,
    // from Meridiani's horns to the foot of Syrtis Major.
    {"Sinus Sabaeus", -8, 20, 0.85,
     {{-4, 2}, {-5.5, 12}, {-5, 22}, {-6, 32}, {-5, 42}, {-3.5, 52}, {-4, 58}, {-8, 62}, {-11.5, 56}, {-11.5, 46}, {-12, 36},
      {-11, 26}, {-11.5, 16}, {-11, 6}, {-8, 0}}},
    // Sinus Meridiani ends westwards in Dawes' forked bay: two dark horns
    // pointing north either side of the prime meridian, a bright tongue
    // between them.
    {"Sinus Meridiani", -3, 0, 0.95,
     {{-9, -20}, {-4, -18}, {-1, -15}, {3, -13}, {7, -11}, {8, -8}, {5, -6}, {1, -4.5}, {-2, -3}, {-2, 1}, {1, 2.5},
      {4, 3.5}, {7, 5}, {7, 8.5}, {3, 10}, {-1, 12}, {-8, 12}, {-10, 5}, {-11, -5}, {-11, -13}}},
    // Margaritifer Sinus: a bay pointing north towards Oxia Palus.
    {"Margaritifer Sinus", -10, 335, 0.8,
     {{-22, 322}, {-12, 327}, {-5, 331}, {0, 334}, {2, 337}, {-1, 340}, {-6, 343}, {-9, 348}, {-15, 346}, {-20, 340}}},
    {"", 0, 0, 0.55, {{4, 337}, {3, 342}, {6, 347}, {11, 347}, {13, 342}, {10, 338}}},  // Oxia Palus
    // Western and southern Arabia hold less dust than its middle: a dusky
    // fringe between Oxia, Meridiani's horns and Sabaeus, and a faint patch
    // in the south-east.
    {"", 0, 0, 0.2, {{6, 348}, {8, 358}, {9, 368}, {12, 378}, {10, 388}, {5, 390}, {3, 378}, {4, 366}, {2, 355}}},
    {"", 0, 0, 0.15, {{12, 35}, {16, 45}, {14, 55}, {8, 56}, {6, 45}}},
    {"Aurorae Sinus", -15, 310, 0.6, {{-9, 296}, {-8, 305}, {-9, 314}, {-12, 320}, {-17, 324}, {-22, 315}, {-20, 302}, {-15, 293}}},
    // Coprates: much of its darkness is the canyon's own dark floor.
    {"", 0, 0, 0.35, {{-7, 280}, {-9, 290}, {-10, 298}, {-11, 306}, {-15, 306}, {-14, 296}, {-12, 288}, {-10, 280}}},
    {"", 0, 0, 0.6, {{-3, 268}, {-3, 276}, {-6, 282}, {-9, 280}, {-8, 270}}},  // Tithonius Lacus
    {"", 0, 0, 0.5, {{-8, 246}, {-8, 254}, {-12, 257}, {-16, 253}, {-15, 246}}},  // Phoenicis Lacus
    {"Mare Erythraeum", -25, 320, 0.8,
     {{-24, 283}, {-19, 290}, {-18, 300}, {-20, 310}, {-18, 322}, {-15, 330}, {-15, 340}, {-17, 348}, {-22, 352}, {-30, 350},
      {-37, 342}, {-40, 332}, {-39, 322}, {-40, 310}, {-43, 300}, {-42, 290}, {-33, 285}}},
    // Solis Lacus, the "Eye of Mars": a dark oval in the bright ring of
    // Thaumasia, joined east to Aurorae Sinus by the thin Nectar.
    {"Solis Lacus", -26, 275, 0.95,
     {{-27, 263}, {-24, 265}, {-22.5, 269}, {-22.5, 274}, {-24, 279}, {-27, 281}, {-30, 279}, {-31.5, 274}, {-31, 268}, {-29.5, 264}}},
    {"", 0, 0, 0.55, {{-26, 281}, {-24, 288}, {-22, 296}, {-25, 297}, {-28, 288}, {-29, 281}}},  // Nectar
    // Aonius Sinus and Bosporos close the ring of Thaumasia in the south.
    {"", 0, 0, 0.55,
     {{-38, 240}, {-42, 255}, {-45, 270}, {-44, 285}, {-40, 295}, {-44, 300}, {-49, 292}, {-50, 275}, {-49, 258}, {-45, 242}}},
    {"Mare Sirenum", -30, 205, 0.85,
     {{-27, 176}, {-25, 190}, {-26, 205}, {-28, 218}, {-32, 230}, {-37, 240}, {-42, 246}, {-43, 236}, {-40, 222}, {-40, 205},
      {-41, 190}, {-37, 178}}},
    // Mare Cimmerium, with the promontory of Laestrygon pointing north.
    {"Mare Cimmerium", -20, 145, 0.85,
     {{-12, 114}, {-9, 122}, {-8, 132}, {-5, 140}, {-2, 145}, {-5, 149}, {-9, 155}, {-12, 165}, {-18, 175}, {-26, 182}, {-33, 180},
      {-35, 168}, {-33, 152}, {-31, 138}, {-30, 126}, {-24, 116}}},
    {"Mare Tyrrhenum", -15, 100, 0.8,
     {{-5, 82}, {-3, 92}, {-4, 102}, {-7, 112}, {-12, 118}, {-20, 114}, {-27, 106}, {-29, 96}, {-26, 86}, {-18, 80}}},
    {"", 0, 0, 0.55, {{-14, 60}, {-12, 80}, {-22, 85}, {-26, 70}, {-20, 58}}},  // Iapygia
    {"", 0, 0, 0.5,
     {{-21, -15}, {-21, 5}, {-22, 25}, {-22, 40}, {-26, 48}, {-30, 40}, {-29, 20}, {-30, 0}, {-28, -15}}},  // Pandorae Fretum
    {"", 0, 0, 0.55, {{-27, 28}, {-25, 42}, {-30, 52}, {-36, 48}, {-36, 36}, {-32, 28}}},                 // Mare Serpentis
    {"", 0, 0, 0.5, {{-36, 36}, {-38, 44}, {-48, 48}, {-58, 46}, {-55, 38}, {-45, 34}}},                  // Hellespontus
    {"", 0, 0, 0.45, {{-30, 88}, {-35, 100}, {-45, 102}, {-50, 92}, {-42, 84}}},                          // Mare Hadriaticum
    {"", 0, 0, 0.4, {{-52, 100}, {-55, 180}, {-58, 220}, {-66, 215}, {-64, 160}, {-62, 105}}},             // Mare Chronium
    {"", 0, 0, 0.4, {{-58, 300}, {-56, 340}, {-60, 380}, {-64, 420}, {-70, 400}, {-70, 340}, {-66, 305}}},  // Mare Australe
    // Mare Acidalium: a broad, lobed dark plain centred near 47 N, narrowing
    // south to Niliacus Lacus near 25 N; northwards it grows fainter and runs
    // west into Mare Boreum and on into the dark plains around the cap.
    {"", 0, 0, 0.55,
     {{50, 300}, {49, 320}, {52, 345}, {52, 362}, {58, 358}, {64, 347}, {66, 330}, {62, 310}, {60, 290}, {55, 286}}},
    {"Mare Acidalium", 46.7, 330, 0.9,
     {{32, 317}, {27, 318}, {24, 322}, {23, 328}, {25, 334}, {29, 338}, {30, 342}, {33, 346}, {37, 352}, {41, 357}, {46, 360},
      {51, 358}, {53, 352}, {57, 346}, {55, 338}, {58, 330}, {57, 320}, {54, 312}, {55, 304}, {52, 298}, {48, 301}, {45, 304},
      {41, 306}, {40, 311}, {36, 315}}},
    {"", 0, 0, 0.4, {{55, 260}, {56, 290}, {60, 300}, {64, 290}, {62, 260}}},  // Mare Boreum
    {"", 0, 0, 0.6, {{8, 140}, {9, 150}, {12, 162}, {17, 175}, {20, 172}, {16, 160}, {13, 148}, {11, 138}}},  // Cerberus
    {"", 0, 0, 0.4, {{40, 175}, {42, 190}, {48, 195}, {50, 182}, {46, 172}}},  // Propontis
    {"", 0, 0, 0.4, {{32, 120}, {33, 135}, {40, 140}, {44, 130}, {40, 118}}},  // Aetheria

    // Bright lands cutting into the dark belt, and the basin floors.
    {"Hesperia", -25, 122, -0.35,
     {{-12, 110}, {-11, 116}, {-18, 122}, {-27, 128}, {-35, 131}, {-37, 124}, {-28, 117}, {-20, 112}}},
    {"", 0, 0, -0.25, {{-29, 175}, {-26, 181}, {-35, 189}, {-45, 187}, {-42, 178}}},  // Atlantis
    {"", 0, 0, -0.7, {{-38, 52}, {-31, 62}, {-30, 75}, {-34, 88}, {-42, 92}, {-51, 86}, {-55, 72}, {-51, 58}, {-44, 50}}},  // Hellas
    {"", 0, 0, -0.5, {{-44, 305}, {-41, 316}, {-44, 328}, {-52, 330}, {-58, 322}, {-58, 310}, {-52, 302}}},  // Argyre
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
    for (int pass = 0; pass < 2; ++pass) blur(tone_, width_, height_, 7);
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

// What changes only over hundreds of kilometres.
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
    f.warp = {fbm3(p * 5, 4, 0.55f, AlbedoSeeds::warp), fbm3(p * 5, 4, 0.55f, AlbedoSeeds::warp + 1),
              fbm3(p * 5, 4, 0.55f, AlbedoSeeds::warp + 2)};
    f.wind = windAt(p);
    f.fray = smoothstep(-0.1, 0.4, fbm3(p * 4, 3, 0.5f, AlbedoSeeds::fray));
    f.soft = 0.16 + 0.22 * smoothstep(-0.3, 0.3, fbm3(p * 3, 3, 0.5f, AlbedoSeeds::softness));
    f.lanes = smoothstep(0.1, 0.6, windStreaks(p, f.wind, 12, AlbedoSeeds::lanes));
    f.sheets = smoothstep(-0.45, 0.45, fbm3(p * 14, 3, 0.55f, AlbedoSeeds::sheets));
    f.core = chart.coreAt(p);
    return f;
}


// The slow fields on a grid `step` times coarser than the maps', read back
// bilinearly at each texel of the maps.
class SlowFieldGrid {
public:
    SlowFieldGrid(const SphereGrid& fine, int step, const AlbedoChart& chart) :
        coarse_(fine.width() / step, fine.height() / step), step_(step),
        fields_(size_t(coarse_.width()) * size_t(coarse_.height()))
    {
        parallelFor(coarse_.height(), [&](int y) {
            for (int x = 0; x < coarse_.width(); ++x) fields_[coarse_.index(x, y)] = slowFieldsAt(coarse_.point(x, y), chart);
        });
    }

    SlowFields at(int x, int y) const
    {
        double fy = std::clamp((y + 0.5) / step_ - 0.5, 0.0, coarse_.height() - 1.0);
        int y0 = std::min(int(fy), coarse_.height() - 2);
        double ty = fy - y0;
        double fx = (x + 0.5) / step_ - 0.5;
        int x0 = int(std::floor(fx));
        double tx = fx - x0;
        int xa = (x0 + coarse_.width()) % coarse_.width(), xb = (x0 + 1) % coarse_.width();
        auto field = [&](int cx, int cy) { return fields_[coarse_.index(cx, cy)]; };
        return (field(xa, y0) * (1 - tx) + field(xb, y0) * tx) * (1 - ty)
               + (field(xa, y0 + 1) * (1 - tx) + field(xb, y0 + 1) * tx) * ty;
    }

private:
    SphereGrid coarse_;
    int step_;
    std::vector<SlowFields> fields_;
};

struct Albedo {
    double dark;    // 0..1: dark sand and rock
    double bright;  // 0..1: bright dust
};

// The markings at one point of the ground, from the chart read through the
// slow fields there.
Albedo albedoAt(Vec3 p, const SlowFields& f, const AlbedoChart& chart)
{
    Vec3 wind = normalize(f.wind);
    // Ragged, fractal outlines: the chart is read through a warp.
    Vec3 fine{noise3(p * 22, AlbedoSeeds::fineWarp), noise3(p * 22, AlbedoSeeds::fineWarp + 1),
              noise3(p * 22, AlbedoSeeds::fineWarp + 2)};
    Vec3 q = normalize(p + f.warp * 0.08 + fine * 0.018);
    // Sand and dust drift downwind: along streaks the ground carries
    // the tone of the ground upwind, so stretches of the edges fray
    // into fingers along the wind, dark over the bright and bright
    // over the dark.
    double drift = f.fray * smoothstep(0.2, 0.7, windStreaks(p, wind, 40, AlbedoSeeds::drift));
    double here = chart.toneAt(q), upwind = chart.toneAt(normalize(q - wind * (0.02 + 0.04 * f.fray)));
    double tone = here + (upwind - here) * drift;
    // Patchy: outliers of dark beyond the outlines, lighter parts within.
    double patches = fbm3(p * 9, 4, 0.6f, AlbedoSeeds::patches);
    tone = tone * (0.85 + 0.25 * patches) + 0.08 * patches;
    // Branching fingers: along the crests of a ridged field, the dark
    // reaches out from the edges of the markings into the bright
    // ground, forking as it goes.
    double nearEdge = smoothstep(-0.35, 0.2, tone) * smoothstep(0.9, 0.4, tone);
    tone += 0.45 * nearEdge * std::pow(double(ridged3(p * 14, 3, 0.5f, AlbedoSeeds::fingers)), 3.0);
    double edge = smoothstep(0.3 - f.soft, 0.3 + f.soft, tone);
    // The great seas are darkest at their cores; narrow arms and
    // small outliers stay lighter, unless they are as dark as Solis
    // Lacus is.
    double depth = 0.35 + 0.65 * smoothstep(0.15, 0.75, std::max(f.core, here - 0.2));
    // Within them: dark dune fields and lighter dusty patches, lighter
    // lanes along the wind where dust settles between the sand
    // sheets, and in places fine bright tails drawn out by the wind.
    double mottle = 0.86 + 0.14 * smoothstep(-0.45, 0.45, fbm3(p * 30, 4, 0.55f, AlbedoSeeds::mottle));
    double tails = f.fray * smoothstep(0.35, 0.75, windStreaks(p, wind, 90, AlbedoSeeds::tails));
    double dark = 0.78 * edge * depth * mottle * (0.88 + 0.12 * f.sheets) * (1 - 0.2 * f.lanes) * (1 - 0.2 * tails);
    // The bright lands: blanketed by dust, their edges fading over
    // hundreds of km into the ground around them, mottled where the
    // dust lies thinner.
    double dusty = 0.6 * tone + 0.4 * f.core;
    double thinner = 0.35 * patches + 0.25 * fbm3(p * 40, 3, 0.5f, AlbedoSeeds::brightMottle);
    double bright = smoothstep(0.1, -0.6, dusty) * (0.7 + thinner);
    return {dark, bright};
}

}  // namespace

void addAlbedoRegions(PlanetLayers& layers, const AlbedoChart& chart)
{
    const SphereGrid& grid = layers.grid;
    // What changes only over hundreds of kilometres, on a grid a quarter as
    // fine as the maps: the noise is the costly part.
    SlowFieldGrid slow(grid, 4, chart);
    parallelFor(grid.height(), [&](int y) {
        for (int x = 0; x < grid.width(); ++x) {
            Albedo albedo = albedoAt(grid.point(x, y), slow.at(x, y), chart);
            size_t i = grid.index(x, y);
            double dark = albedo.dark * (1 - std::min(1.0, double(layers.dust[i])));
            layers.dark[i] = std::max(layers.dark[i], float(dark));
            layers.dust[i] = std::max(layers.dust[i], float(albedo.bright));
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
