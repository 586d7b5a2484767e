// Holds our own pictures of the planet (the loading picture, the dialog's
// picture, the preview, the icon) to what the scene shows: the atmosphere a
// thin warm line at the limb, no pale outline brighter than the ground, and
// the loading picture fading into the black screen around it.
//
//   qm_planet_pictures_test GENERATED_DIR
#include "tools/look/look_measures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

std::string gGeneratedDir;

// A lit rust disc of radius 40 over a dim, warm-grey galaxy, with a ring of
// `ringLuma` grey just outside its edge (none when 0).
Image discOverTheSky(double ringLuma)
{
    Image picture(120, 120, 3);
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 120; ++x) {
            double r = std::hypot(x + 0.5 - 60, y + 0.5 - 60);
            Rgb sky{40, 34, 28};
            Rgb ground = (x / 6 + y / 6) % 2 ? Rgb{120, 66, 40} : Rgb{70, 45, 32};  // dust and dark markings
            Rgb c = r < 40 ? ground : r < 42 && ringLuma > 0 ? Rgb{1, 1, 1} * float(ringLuma) : sky;
            picture.setRgb(x, y, c);
        }
    }
    return picture;
}

TEST(PlanetOutline, PaleRingStandsOutAndPlainLimbDoesNot)
{
    PlanetOutline ringed = planetOutline(discOverTheSky(200));
    EXPECT_NEAR(ringed.rim, 200, 1);
    EXPECT_GE(ringed.rim, 1.5 * ringed.surface);
    PlanetOutline plain = planetOutline(discOverTheSky(0));
    EXPECT_LE(plain.rim, 1.2 * plain.surface);
    EXPECT_GT(plain.rimPixels, 200u);  // the whole circle, not the markings' edges
    EXPECT_LT(plain.rimPixels, 400u);
}

struct Picture {
    const char* file;
    int icon;  // the image of an icon file, -1 for a picture file
};

void PrintTo(const Picture& p, std::ostream* out) { *out << p.file << (p.icon < 0 ? "" : " image " + std::to_string(p.icon)); }

class PlanetPicture : public testing::TestWithParam<Picture> {
protected:
    Image picture() const
    {
        const Picture& p = GetParam();
        std::string path = gGeneratedDir + "/" + p.file;
        return p.icon < 0 ? loadPicture(path) : loadIconOverBlack(path).at(size_t(p.icon));
    }
};

TEST_P(PlanetPicture, AtmosphereIsNoPaleOutline)
{
    PlanetOutline outline = planetOutline(picture());
    ASSERT_GT(outline.surface, 30) << "no lit planet found";
    ASSERT_GT(outline.rimPixels, 30u);
    EXPECT_LE(outline.rim, 1.2 * outline.surface) << "rim " << outline.rim << ", surface " << outline.surface;
}

// The 16-pixel icons are all outline.
INSTANTIATE_TEST_SUITE_P(Pictures, PlanetPicture,
                         testing::Values(Picture{"loading_picture.jpg", -1}, Picture{"bitmap_110.bmp", -1},
                                         Picture{"preview.bmp", -1}, Picture{"icon.ico", 2}, Picture{"icon.ico", 3},
                                         Picture{"icon.ico", 4}, Picture{"icon.ico", 5}),
                         [](const testing::TestParamInfo<Picture>& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             return info.param.icon < 0 ? name : name + "_" + std::to_string(info.param.icon);
                         });

TEST(LoadingPicture, FadesIntoTheBlackScreen)
{
    Image picture = loadPicture(gGeneratedDir + "/loading_picture.jpg");
    EXPECT_LE(borderMeanLuma(picture), 5);
    // The whole disc lies inside the fade: its outline runs round it.
    PlanetOutline outline = planetOutline(picture);
    EXPECT_GT(outline.rimPixels, 1000u);
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        fprintf(stderr, "usage: qm_planet_pictures_test GENERATED_DIR\n");
        return 2;
    }
    gGeneratedDir = argv[1];
    return RUN_ALL_TESTS();
}
