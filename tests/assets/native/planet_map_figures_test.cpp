// Holds the planet's maps to the figures that make them read as the real
// planet on screen: the scene shows at most half of the colour map's value on
// the lit side, so the map must use its range, carry the planet's hue and
// contrast, keep its dark markings grey-brown and even, with soft edges,
// show the bright dust faintly patchy and the great shields as darker discs,
// draw no ink lines, and leave steep relief to the few places that are steep.
//
//   qm_planet_map_figures_test GENERATED_DIR
#include "tools/lib/byte_writer.h"
#include "tools/lib/dds_file.h"
#include "tools/lib/jpeg_file.h"
#include "tools/look/globe_measures.h"
#include "tools/look/map_measures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

std::string gGeneratedDir;

class ColourMapFigures : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        figures = std::make_unique<ColourFigures>(
            measureColourMap(decodeDxt5Dds(readFile(gGeneratedDir + "/planet_colour.dds"))));
    }
    static std::unique_ptr<ColourFigures> figures;
};
std::unique_ptr<ColourFigures> ColourMapFigures::figures;

TEST_F(ColourMapFigures, ContrastBetweenDarkMarkingsAndDustIsTheRealPlanets)
{
    EXPECT_GE(figures->contrast, 2.2);
    EXPECT_LE(figures->contrast, 2.6);
    // Bright enough that the scene's halving leaves a lit surface, not a
    // chocolate-brown one.
    EXPECT_GE(figures->lumaP50, 130);
}

TEST_F(ColourMapFigures, HueIsRustRedAndTheDarkMarkingsGreyBrown)
{
    EXPECT_GE(figures->medianRedToGreen, 1.65);
    EXPECT_LE(figures->medianRedToGreen, 1.80);
    // Butterscotch, not orange: the real ground's green-to-blue.
    EXPECT_GE(figures->medianGreenToBlue, 1.40);
    EXPECT_LE(figures->medianGreenToBlue, 1.58);
    EXPECT_LE(figures->darkestSaturation, 0.40);
    EXPECT_LT(figures->p50.b, figures->p50.g);
}

TEST_F(ColourMapFigures, RedUsesTheRangeWithoutClipping)
{
    EXPECT_GE(figures->redP999, 235);
    EXPECT_LE(figures->redP999, 248);
    EXPECT_LT(figures->clippedShare, 0.001);
}

TEST_F(ColourMapFigures, NoThinDarkLines)
{
    EXPECT_LE(figures->thinDarkLineShare, 0.001);
}

// A fixture small enough to show what the line measure counts: a one-texel
// dark line on even ground is counted along its length, a pit of the same
// darkness is not.
TEST(ThinDarkLines, CountsLinesButNotPits)
{
    Image ground(64, 32, 3);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) ground.setRgb(x, y, Rgb{0.6f, 0.4f, 0.3f});
    }
    Image line = ground, pit = ground;
    for (int y = 8; y < 24; ++y) line.setRgb(20, y, Rgb{0.4f, 0.25f, 0.2f});
    pit.setRgb(40, 16, Rgb{0.4f, 0.25f, 0.2f});
    EXPECT_GT(measureColourMap(line).thinDarkLineShare, 10.0 / (64 * 32));
    EXPECT_EQ(measureColourMap(pit).thinDarkLineShare, 0);
}

class GlobeFigures : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        figures = std::make_unique<::GlobeFigures>(
            measureGlobe(decodeDxt5Dds(readFile(gGeneratedDir + "/planet_colour.dds"))));
    }
    static std::unique_ptr<::GlobeFigures> figures;
};
std::unique_ptr<::GlobeFigures> GlobeFigures::figures;

// Seen as a globe, the dark markings are even sheets of sand, not a leopard's
// spots; their edges fade over several texels without a darker rim.
TEST_F(GlobeFigures, DarkMarkingsAreEvenWithSoftEdges)
{
    EXPECT_LE(figures->meanDarkMottle, 0.08);
    EXPECT_GE(figures->medianEdgeWidth, 5.0);
    EXPECT_LE(figures->medianEdgeWidth, 7.0);
    EXPECT_LE(figures->largestEdgeDip, 0.2);
}

TEST_F(GlobeFigures, BrightDustIsFaintlyPatchy)
{
    EXPECT_GE(figures->meanBrightDust, 0.03);
    EXPECT_LE(figures->meanBrightDust, 0.04);
}

TEST_F(GlobeFigures, GreatShieldsShowAsDarkerDiscs)
{
    ASSERT_EQ(figures->shields.size(), 4u);
    for (const ShieldContrast& shield : figures->shields) {
        EXPECT_LE(shield.ratio, 0.95) << shield.name;
        EXPECT_GE(shield.ratio, 0.8) << shield.name;  // a shield, not a hole
        // No pale summit inside a darker ring: that reads as a crater.
        EXPECT_LE(shield.summitToFlanks, 1.0) << shield.name;
    }
}

// A fixture that shows what the edge measure reads: a straight ramp from dark
// to bright, six texels wide at 512, across Syrtis Major's eastern edge, has
// a 10-90 % width of 0.8 of that and no dark rim.
TEST(GlobeEdges, MeasureTheWidthOfARamp)
{
    Image map(1024, 512, 3);
    const double start = 76.0, run = 6 * 360.0 / 512;  // east longitude, degrees
    for (int x = 0; x < map.width(); ++x) {
        double lon = std::fmod(180 + 360.0 * (x + 0.5) / map.width(), 360.0);
        float level = float(0.2 + 0.4 * std::clamp((lon - start) / run, 0.0, 1.0));
        for (int y = 0; y < map.height(); ++y) map.setRgb(x, y, Rgb{level, level, level});
    }
    ::GlobeFigures figures = measureGlobe(map);
    ASSERT_FALSE(figures.edges.empty());
    EXPECT_NEAR(figures.edges[0].width, 0.8 * 6, 0.5) << figures.edges[0].name;
    EXPECT_LT(figures.edges[0].dip, 0.02);
}

class NormalMapFigures : public testing::Test {
protected:
    static void SetUpTestSuite() { normals = std::make_unique<Image>(decodeJpeg(readFile(gGeneratedDir + "/planet_normal.jpg"))); }
    static std::unique_ptr<Image> normals;
};
std::unique_ptr<Image> NormalMapFigures::normals;

TEST_F(NormalMapFigures, SteepReliefIsRare)
{
    EXPECT_LE(steepShare(*normals, 30), 0.003);
}

// Craters read as worn hollows, not bubbles: most large rims are broken
// somewhere, and the walls of the large ones slope gently.
TEST_F(NormalMapFigures, LargeCratersAreWornWithGentleWalls)
{
    CraterFigures craters = measureNamedCraters(*normals);
    ASSERT_GE(craters.large, 10);
    EXPECT_LE(craters.completeRims, craters.large * 3 / 10);
    EXPECT_LE(craters.medianWallTilt, 17);
    EXPECT_GE(craters.medianWallTilt, 3);  // still craters
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        fprintf(stderr, "usage: qm_planet_map_figures_test GENERATED_DIR\n");
        return 2;
    }
    gGeneratedDir = argv[1];
    return RUN_ALL_TESTS();
}
