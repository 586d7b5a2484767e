// Checks the planet against published facts about Mars: the colour map the
// build generated must show each dark and bright region darker or brighter
// than the ground around its published centre, and the model's height field
// must put the summits, plains and basin floors at their published
// elevations, in their real order.
//
//   qm_planet_facts_test GENERATED_DIR
#include "tools/lib/byte_writer.h"
#include "tools/lib/dds_file.h"
#include "tools/lib/jpeg_file.h"
#include "tools/lib/sphere_grid.h"
#include "tools/look/globe_measures.h"
#include "tools/look/map_measures.h"
#include "tools/planet/areography.h"
#include "tools/planet/craters.h"
#include "tools/planet/planet_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string gGeneratedDir;

constexpr double kDegree = 3.14159265358979323846 / 180;

// Where a place of the real planet lies on the maps: u = 0 on the 180 degree
// meridian with east longitude growing with u, the north pole at v = 0. A map
// drawn mirrored or turned puts the markings below in the wrong places.
Vec3 placeOnMap(double lat, double lon)
{
    return spherePoint(std::fmod((lon - 180) / 360 + 1, 1.0), (90 - lat) / 180);
}

// Mean of `value(p)` over the texels of `grid` between `inner` and `outer`
// degrees from a place.
template <typename Value>
double meanAround(const SphereGrid& grid, double lat, double lon, double inner, double outer, Value value)
{
    double sum = 0;
    int count = 0;
    grid.forEachNear(placeOnMap(lat, lon), outer * kDegree, [&](int x, int y, double angle) {
        if (angle < inner * kDegree) return;
        sum += value(x, y);
        ++count;
    });
    return count ? sum / count : NAN;
}

template <typename Value>
double highestAround(const SphereGrid& grid, double lat, double lon, double radius, Value value)
{
    double best = -1e9;
    grid.forEachNear(placeOnMap(lat, lon), radius * kDegree, [&](int x, int y, double) { best = std::max(best, value(x, y)); });
    return best;
}

class ColourMap : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        image = std::make_unique<Image>(decodeDxt5Dds(readFile(gGeneratedDir + "/planet_colour.dds")));
        grid = std::make_unique<SphereGrid>(image->width(), image->height());
    }
    static double brightness(int x, int y)
    {
        Rgb c = image->rgb(x, y);
        return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
    }
    static double centre(double lat, double lon, double radius = 1.5)
    {
        return meanAround(*grid, lat, lon, 0, radius, brightness);
    }
    static double ring(double lat, double lon, double inner, double width = 4)
    {
        return meanAround(*grid, lat, lon, inner, inner + width, brightness);
    }
    static std::unique_ptr<Image> image;
    static std::unique_ptr<SphereGrid> grid;
};
std::unique_ptr<Image> ColourMap::image;
std::unique_ptr<SphereGrid> ColourMap::grid;

// Classical albedo markings at their published centres, and how far out the
// ground they stand against lies (degrees).
struct Marking {
    const char* name;
    double lat, lon;
    double ringDeg;
    bool dark;
};
const Marking kMarkings[] = {
    {"Syrtis Major", 8.4, 69.5, 14, true},
    {"Mare Acidalium", 45.0, 330.0, 18, true},
    {"Mare Erythraeum", -25.0, 320.0, 20, true},
    {"Mare Cimmerium", -20.0, 145.0, 16, true},
    {"Mare Sirenum", -30.0, 205.0, 16, true},
    {"Sinus Sabaeus", -8.0, 20.0, 12, true},
    {"Solis Lacus", -26.0, 275.0, 9, true},
    {"Sinus Meridiani", -3.0, 0.0, 10, true},
    {"Mare Tyrrhenum", -20.0, 105.0, 14, true},
    {"Hesperia", -20.0, 120.0, 8, false},
    {"Hellas", -42.4, 70.5, 24, false},
    {"Argyre", -49.7, 316.0, 18, false},
    {"Arabia", 22.0, 5.0, 22, false},
    {"Elysium", 25.0, 147.0, 14, false},
    {"Amazonis", 24.8, 196.0, 18, false},
    // The dusty plateau between its volcanoes: their lava shows darker.
    {"Tharsis", 14.0, 264.0, 24, false},
    {"north residual cap", 88.0, 0.0, 14, false},
    {"south residual cap", -87.0, 315.0, 8, false},
};

TEST_F(ColourMap, MarkingsStandOutFromTheGroundAroundThem)
{
    for (const Marking& m : kMarkings) {
        double inside = centre(m.lat, m.lon), around = ring(m.lat, m.lon, m.ringDeg);
        if (m.dark) {
            EXPECT_LT(inside, around * 0.85) << m.name;
        } else {
            EXPECT_GT(inside, around * 1.05) << m.name;
        }
    }
}

// The great shields read from afar as darker discs, Olympus Mons as a broad
// shield, not only as the ring of its scarp: the lava of their flanks shows
// darker than the dusty plains (and Olympus' aureole) around them.
struct Shield {
    const char* name;
    double lat, lon;                // the summit
    double flanksFrom, flanksTo;    // degrees from the summit
    double plainsFrom, plainsTo;
    double most;                    // the flanks' brightness at most, in the plains'
};
const Shield kShields[] = {
    {"Olympus Mons", 18.65, 226.2, 1.5, 4.3, 6.5, 9.0, 0.93},  // 5 degrees in radius
    // Its upper flanks, between the caldera and a quarter of the way down,
    // are as dark: the summit is no pale hub inside a dark ring.
    {"Olympus Mons' upper flanks", 18.65, 226.2, 0.8, 1.5, 6.5, 9.0, 0.95},
    {"Ascraeus Mons", 11.8, 255.5, 1.0, 3.3, 5.0, 7.0, 0.95},  // 3.9 degrees
    {"Pavonis Mons", 1.5, 247.0, 1.0, 2.7, 4.2, 5.8, 0.95},    // 3.2 degrees
    {"Arsia Mons", -8.35, 239.9, 1.0, 3.1, 4.8, 6.7, 0.95},    // 3.7 degrees
};

TEST_F(ColourMap, ShieldFlanksShowDarkerThanThePlainsAround)
{
    for (const Shield& s : kShields) {
        double flanks = meanAround(*grid, s.lat, s.lon, s.flanksFrom, s.flanksTo, brightness);
        double plains = meanAround(*grid, s.lat, s.lon, s.plainsFrom, s.plainsTo, brightness);
        EXPECT_LT(flanks, plains * s.most) << s.name;
    }
}

// Valles Marineris is one dark trough system from where the troughs of
// Noctis Labyrinthus gather into Ius Chasma, through Melas and Coprates to
// Eos Chasma, some 3,500 km: at every degree along its course the floor
// shows darker than the plateau on each side, and clearly darker than the
// two together.
TEST_F(ColourMap, VallesMarinerisIsOneDarkTroughAlongItsLength)
{
    struct Place {
        double lat, lon;
    };
    const Place course[] = {{-6.9, 262.0}, {-6.6, 264.5}, {-7.0, 268.0}, {-7.9, 276.0}, {-9.0, 281.5}, {-10.6, 286.5}, {-12.2, 293.0},
                            {-13.6, 300.0}, {-12.6, 306.0}, {-12.8, 315.0}, {-13.0, 320.0}};
    int samples = 0;
    for (size_t k = 0; k + 1 < std::size(course); ++k) {
        const Place &a = course[k], &b = course[k + 1];
        for (double t = 0; t < 1; t += 1.0 / std::max(1.0, b.lon - a.lon)) {
            double lat = a.lat + (b.lat - a.lat) * t, lon = a.lon + (b.lon - a.lon) * t;
            double floor = meanAround(*grid, lat, lon, 0, 0.4, brightness);
            double north = meanAround(*grid, lat + 3.5, lon, 0, 1.0, brightness);
            double south = meanAround(*grid, lat - 3.5, lon, 0, 1.0, brightness);
            EXPECT_LT(floor, (north + south) / 2 * 0.92) << lat << " S, " << lon << " E";
            EXPECT_LT(floor, std::min(north, south)) << lat << " S, " << lon << " E";
            ++samples;
        }
    }
    EXPECT_GE(samples, 50);
}

// The outflow channels into Chryse show as hollows whose floors the floods
// swept a little darker than the plains beside them: at a point on each
// floor, darker than the ground on its two banks together.
TEST_F(ColourMap, OutflowChannelFloorsShowDarkerThanTheirBanks)
{
    struct Crossing {
        const char* name;
        double lat, lon, halfWidthDeg;
    } crossings[] = {{"Simud Valles", 18.0, 322.0, 1.5}, {"Tiu Valles", 15.0, 328.5, 1.35},
                     {"Kasei Valles", 15.0, 283.0, 1.5}};
    for (const Crossing& c : crossings) {
        double floor = centre(c.lat, c.lon, 0.4 * c.halfWidthDeg);
        double span = c.halfWidthDeg * 2 / std::cos(c.lat * kDegree);
        double west = centre(c.lat, c.lon - span, 0.6), east = centre(c.lat, c.lon + span, 0.6);
        EXPECT_LT(floor, (west + east) / 2) << c.name;
    }
}

// The residual caps as the colour map shows their ice: the south one about
// 400 km across and off the pole, its middle near 87 S, 315 E; the north one
// some 1,000 km across.
TEST(ResidualCaps, LieWhereAndAreAsLargeAsTheRealOnes)
{
    Image colour = decodeDxt5Dds(readFile(gGeneratedDir + "/planet_colour.dds"));
    CapFigures south = measureCap(colour, false), north = measureCap(colour, true);
    EXPECT_GE(south.areaKm2, 60000);
    EXPECT_LE(south.areaKm2, 120000);
    EXPECT_NEAR(south.centreLat, -87.0, 0.8);
    EXPECT_NEAR(south.centreLon, 315.0, 10.0);
    EXPECT_GE(north.areaKm2, 600000);
    EXPECT_LE(north.areaKm2, 900000);
}

TEST_F(ColourMap, SouthCapLiesOffThePoleTowards315East)
{
    EXPECT_GT(centre(-87, 315), centre(-87, 135) * 1.2);
}

// The height field of the model itself, on a coarser grid than the maps.
class HeightField : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        grid = std::make_unique<SphereGrid>(1024, 512);
        layers = std::make_unique<PlanetLayers>(*grid);
        buildPlanet(*layers);
    }
    static double height(int x, int y) { return layers->height[grid->index(x, y)]; }
    static std::unique_ptr<SphereGrid> grid;
    static std::unique_ptr<PlanetLayers> layers;
};
std::unique_ptr<SphereGrid> HeightField::grid;
std::unique_ptr<PlanetLayers> HeightField::layers;

// Published elevations above the datum (km): summits are the highest point
// near the centre, floors and plains the mean over a disc.
struct Elevation {
    const char* name;
    double lat, lon;
    double km;
    bool summit;
};
const Elevation kElevations[] = {
    {"Olympus Mons", 18.65, 226.2, 21.9, true},
    {"Ascraeus Mons", 11.8, 255.5, 18.2, true},
    {"Arsia Mons", -8.35, 239.9, 17.8, true},
    {"Pavonis Mons", 1.5, 247.0, 14.0, true},
    {"Elysium Mons", 25.0, 147.2, 12.6, true},
    {"Alba Mons", 40.5, 250.4, 6.8, true},
    {"Vastitas Borealis", 65.0, 60.0, -4.5, false},
    {"Argyre floor", -49.7, 316.0, -3.0, false},
    {"Hellas floor", -42.4, 70.5, -7.15, false},
    // The north cap stands 3 km above plains 5 km below the datum; the dunes
    // of Olympia Undae lie 4.25 km below it; the south layered deposits at
    // the lost polar lander's target rise to 2.4 km.
    {"Planum Boreum", 88.0, 15.0, -2.0, true},
    {"Olympia Undae", 81.16, 178.48, -4.25, false},
    {"south polar layered deposits", -76.0, 165.0, 2.4, false},
};

double modelElevation(const SphereGrid& grid, const Elevation& e, double (*height)(int, int))
{
    return e.summit ? highestAround(grid, e.lat, e.lon, 2.0, height) : meanAround(grid, e.lat, e.lon, 0, 2.0, height);
}

TEST_F(HeightField, SummitsAndFloorsLieAtTheirPublishedElevations)
{
    for (const Elevation& e : kElevations) EXPECT_NEAR(modelElevation(*grid, e, height), e.km, 1.5) << e.name;
}

TEST_F(HeightField, ElevationsKeepTheirRealOrder)
{
    for (const Elevation& a : kElevations) {
        for (const Elevation& b : kElevations) {
            if (a.km < b.km + 1.0) continue;  // only clearly different pairs
            EXPECT_GT(modelElevation(*grid, a, height), modelElevation(*grid, b, height)) << a.name << " above " << b.name;
        }
    }
}

// Olympus Mons is a broad shield: from the caldera's rim to the scarp at its
// foot its flanks fall at 3 to 6 degrees, not a plateau ringed by a cliff,
// and its upper flanks are no steeper than its lower ones, as on the real
// shield: a cone steepest under its summit reads from afar as a pointed
// cone with a pit.
TEST_F(HeightField, OlympusMonsFlanksSlopeGently)
{
    auto meanSlope = [](double fromKm, double toKm) {
        double sum = 0;
        int count = 0;
        grid->forEachNear(placeOnMap(18.65, 226.2), kmToAngle(toKm), [&](int x, int y, double angle) {
            if (angle < kmToAngle(fromKm) || y == 0 || y + 1 == grid->height()) return;
            const int w = grid->width();
            double east = (height((x + 1) % w, y) - height((x + w - 1) % w, y)) / (2 * grid->eastStep(y, kPlanetRadius));
            double north = (height(x, y - 1) - height(x, y + 1)) / (2 * grid->northStep(kPlanetRadius));
            sum += std::atan(std::hypot(east, north)) / kDegree;
            ++count;
        });
        return count ? sum / count : NAN;
    };
    double flanks = meanSlope(70, 230);
    EXPECT_GE(flanks, 3.0);
    EXPECT_LE(flanks, 6.0);
    EXPECT_LE(meanSlope(70, 150), meanSlope(150, 250));
}

// Its caldera, 80 by 60 km on the real shield, is small against the shield
// some 600 km across, as the normal map shows them.
TEST(NormalMap, OlympusMonsCalderaIsSmallAgainstItsShield)
{
    Image normals = decodeJpeg(readFile(gGeneratedDir + "/planet_normal.jpg"));
    ShieldProfile olympus = measureShieldProfile(normals, 18.65, 226.2, 450);
    EXPECT_GE(olympus.calderaKm, 55);
    EXPECT_LE(olympus.calderaKm, 110);
    EXPECT_GE(olympus.shieldKm, 480);
    EXPECT_LE(olympus.shieldKm, 700);
}

// Noctis Labyrinthus is a maze: its troughs cross at every angle, not in
// parallel sets, and enclose the ground between them in blocks.
TEST(NormalMap, NoctisLabyrinthusIsAMazeOfTroughs)
{
    Image normals = decodeJpeg(readFile(gGeneratedDir + "/planet_normal.jpg"));
    Image colour = decodeDxt5Dds(readFile(gGeneratedDir + "/planet_colour.dds"));
    EXPECT_LE(wallOrientationPeak(normals, -6.9, 257.6, 4.5), 0.3);
    EXPECT_GE(enclosedBlocks(colour, -6.9, 257.6, 4.5, 30), 5);
}

// Valles Marineris: Melas Chasma sinks about 9 km below the plateau south of
// it, and the canyon is a trough along its course, not a single pit.
TEST_F(HeightField, CanyonFloorLiesFarBelowThePlateau)
{
    struct Section {
        double lat, lon, plateauLat;
    } sections[] = {{-10.5, 287.5, -16.5}, {-13.4, 298.6, -17.5}, {-8.0, 274.0, -12.5}};
    for (const Section& s : sections) {
        double floor = meanAround(*grid, s.lat, s.lon, 0, 0.6, height);
        double plateau = meanAround(*grid, s.plateauLat, s.lon, 0, 1.5, height);
        EXPECT_GT(plateau - floor, 6.0) << s.lat << " " << s.lon;
    }
    double melas = meanAround(*grid, -10.5, 287.5, 0, 0.6, height);
    EXPECT_NEAR(melas, meanAround(*grid, -16.5, 287.5, 0, 1.5, height) - 9.0, 2.0);
}

// The troughs of the north cap spiral out from the pole counterclockwise as
// seen from above it: across a trough running outwards and eastwards, the
// ground that falls away from the pole rises to the east and the other way
// round, so over the ice the two slopes mostly have opposite signs. A trough
// pattern wound the wrong way gives the opposite sign.
TEST_F(HeightField, NorthCapTroughsSpiralOutCounterclockwise)
{
    const int w = grid->width();
    double sum = 0, magnitude = 0;
    for (int y = 1; y + 1 < grid->height(); ++y) {
        double lat = 90 - 180.0 * (y + 0.5) / grid->height();
        if (lat < 81 || lat > 88) continue;
        for (int x = 0; x < w; ++x) {
            if (layers->ice[grid->index(x, y)] < 0.5) continue;
            double east = (height((x + 1) % w, y) - height((x + w - 1) % w, y)) / (2 * grid->eastStep(y, kPlanetRadius));
            double away = (height(x, y + 1) - height(x, y - 1)) / (2 * grid->northStep(kPlanetRadius));
            sum += away * east;
            magnitude += std::fabs(away * east);
        }
    }
    ASSERT_GT(magnitude, 0);
    EXPECT_LT(sum / magnitude, -0.1);
}

// The relief's sign as the renderer lights it: red tilts the normal towards
// growing u (east), green towards north. Lit from one side at a low sun, a
// large crater's inner wall that faces the sun is the lit one, its far inner
// wall the shaded one; a map with either sign flipped turns craters into
// domes.
TEST(NormalMap, TheInnerWallFacingTheSunIsLit)
{
    Image normals = decodeJpeg(readFile(gGeneratedDir + "/planet_normal.jpg"));
    auto lightAt = [&](double lat, double lon, Vec3 sun) {
        double u, v;
        areoToMap(lat, lon, u, v);
        float n[3];
        normals.sampleWrapX(u * normals.width() - 0.5, v * normals.height() - 0.5, n);
        return std::max(0.0, dot(normalize(Vec3{2 * n[0] - 1.0, 2 * n[1] - 1.0, 2 * n[2] - 1.0}), sun));
    };
    // The wall's mean light over the inner wall (0.6 to 0.95 radii) within
    // 30 degrees of an azimuth (clockwise from north).
    auto wallLight = [&](const CraterSite& c, double azimuth, Vec3 sun) {
        double sum = 0;
        int count = 0;
        for (double r = 0.6; r <= 0.95; r += 0.05) {
            for (double a = azimuth - 30; a <= azimuth + 30; a += 5) {
                double d = r * c.diameterKm / 2 / (kPlanetRadius * kDegree);
                double lat = c.lat + d * std::cos(a * kDegree);
                double lon = c.lon + d * std::sin(a * kDegree) / std::cos(c.lat * kDegree);
                sum += lightAt(lat, lon, sun);
                ++count;
            }
        }
        return sum / count;
    };
    const double low = 25 * kDegree;
    struct Side {
        const char* sun;
        Vec3 towardsSun;
        double litWall, shadedWall;  // azimuths of the inner walls
    } sides[] = {
        {"east", {std::cos(low), 0, std::sin(low)}, 270, 90},
        {"west", {-std::cos(low), 0, std::sin(low)}, 90, 270},
        {"north", {0, std::cos(low), std::sin(low)}, 180, 0},
        {"south", {0, -std::cos(low), std::sin(low)}, 0, 180},
    };
    int craters = 0;
    for (const CraterSite& c : namedCraterSites()) {
        if (c.diameterKm < 200) continue;
        ++craters;
        for (const Side& side : sides) {
            EXPECT_GT(wallLight(c, side.litWall, side.towardsSun), wallLight(c, side.shadedWall, side.towardsSun) + 0.03)
                << c.name << ", the sun in the " << side.sun;
        }
    }
    EXPECT_GE(craters, 8);
}

// Gusev's rim is breached on the south, where Ma'adim Vallis runs into it;
// the relief the renderer lights must show the gap.
TEST(NormalMap, GusevsRimIsBreachedWhereMaadimVallisEntersFromTheSouth)
{
    Image normals = decodeJpeg(readFile(gGeneratedDir + "/planet_normal.jpg"));
    CraterShape gusev = measureCrater(normals, -14.5, 175.4, 166);
    ASSERT_EQ(gusev.walls.size(), 72u);
    EXPECT_FALSE(gusev.completeRim);
    // Between south-east and south-west (azimuths 145 to 215 degrees) the
    // wall rises less than half its usual height somewhere.
    double south = *std::min_element(gusev.walls.begin() + 29, gusev.walls.begin() + 44);
    EXPECT_LT(south, 0.5);
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        fprintf(stderr, "usage: qm_planet_facts_test GENERATED_DIR\n");
        return 2;
    }
    gGeneratedDir = argv[1];
    return RUN_ALL_TESTS();
}
