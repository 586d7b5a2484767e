// Holds the planet's maps to the figures that make them read as the real
// planet on screen: the scene shows at most half of the colour map's value on
// the lit side, so the map must use its range, carry the planet's hue and
// contrast, keep its dark markings grey-brown, draw no ink lines, and leave
// steep relief to the few places that are steep.
//
//   qm_planet_map_figures_test GENERATED_DIR
#include "tools/lib/byte_writer.h"
#include "tools/lib/dds_file.h"
#include "tools/lib/jpeg_file.h"
#include "tools/look/map_measures.h"

#include <gtest/gtest.h>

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
