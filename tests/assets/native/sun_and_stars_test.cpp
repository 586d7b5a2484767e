// Holds the sun's sprites and the star map to the shapes that make the sun a
// small bright star with visible rays and the sky a few bright points among
// many faint ones, measured on the files the build generated.
//
//   qm_sun_and_stars_test GENERATED_DIR
#include "tools/lib/byte_writer.h"
#include "tools/lib/dds_file.h"
#include "tools/lib/jpeg_file.h"
#include "tools/look/look_measures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

std::string gGeneratedDir;

constexpr double kPi = 3.14159265358979323846;

std::vector<uint8_t> generated(const std::string& name) { return readFile(gGeneratedDir + "/" + name); }

// The picture's value (channel `c`, times alpha when `weighted`, 0 to 255)
// at distance r from the centre along `angle`, in units of the half size.
double valueAt(const Image& image, double r, double angle, int c, bool weighted = false)
{
    double half = image.width() / 2.0;
    int x = std::clamp(int(std::floor(half + r * half * std::cos(angle))), 0, image.width() - 1);
    int y = std::clamp(int(std::floor(half + r * half * std::sin(angle))), 0, image.height() - 1);
    const float* p = image.pixel(x, y);
    return 255.0 * p[c] * (weighted ? p[3] : 1.0f);
}

// The mean over a circle of radius r.
double ringMean(const Image& image, double r, int c, bool weighted = false)
{
    double sum = 0;
    for (int k = 0; k < 360; ++k) sum += valueAt(image, r, k * kPi / 180, c, weighted);
    return sum / 360;
}

TEST(SunCore, SaturatesOnlyInItsMiddleAndFallsOffSmoothly)
{
    std::vector<uint8_t> file = generated("sun_core.jpg");
    EXPECT_LE(file.size(), 11826u);
    Image core = decodeJpeg(file);
    ASSERT_EQ(core.width(), 128);
    EXPECT_GE(ringMean(core, 0.05, 0), 245);
    // About half at r = 0.15, then roughly 255 (0.1 / r)^1.6: 44 at 0.3, 14 at 0.6.
    struct Level {
        double r, low, high;
    };
    for (Level l : {Level{0.15, 100, 160}, {0.2, 70, 110}, {0.3, 30, 60}, {0.6, 4, 22}, {0.92, 0, 3}}) {
        EXPECT_GE(ringMean(core, l.r, 0), l.low) << "r = " << l.r;
        EXPECT_LE(ringMean(core, l.r, 0), l.high) << "r = " << l.r;
    }
    int saturatedFar = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            double r = std::hypot(x + 0.5 - 64, y + 0.5 - 64) / 64;
            saturatedFar += r > 0.13 && core.pixel(x, y)[0] * 255 >= 250;
        }
    }
    EXPECT_EQ(saturatedFar, 0);
}

TEST(SunGlow, FallsOffInColourOnlyAndWarmsOutwards)
{
    Image glow = decodeDxt5Dds(generated("sun_glow.dds"));
    ASSERT_EQ(glow.width(), 256);
    // Colour times alpha about 46, 24, 8, 4 at r = 0.1, 0.2, 0.5, 0.8 (the
    // last near the steps of the format's five-bit red).
    struct Level {
        double r, low, high;
    };
    for (Level l : {Level{0.1, 36, 58}, {0.2, 18, 31}, {0.5, 5.5, 11}, {0.8, 1.5, 8}}) {
        double red = ringMean(glow, l.r, 0, true);
        EXPECT_GE(red, l.low) << "r = " << l.r;
        EXPECT_LE(red, l.high) << "r = " << l.r;
    }
    for (double r : {0.1, 0.5, 0.8}) EXPECT_GE(ringMean(glow, r, 3), 240) << "alpha at r = " << r;
    // White in the middle, towards (255, 171, 122) further out.
    EXPECT_GE(ringMean(glow, 0.02, 2) / ringMean(glow, 0.02, 0), 0.9);
    // (Where the light is strong enough for the colour's five and six bits.)
    double red = ringMean(glow, 0.35, 0), green = ringMean(glow, 0.35, 1), blue = ringMean(glow, 0.35, 2);
    EXPECT_NEAR(green / red, 0.67, 0.1);
    EXPECT_NEAR(blue / red, 0.48, 0.1);
}

// The brightest value across a spike: within three texels either side of
// the line from the centre along `angle`.
double spikeAt(const Image& rays, double r, double angle)
{
    double best = 0;
    for (int k = -3; k <= 3; ++k) {
        double offset = k / (rays.width() / 2.0);
        double x = r * std::cos(angle) - offset * std::sin(angle), y = r * std::sin(angle) + offset * std::cos(angle);
        best = std::max(best, valueAt(rays, std::hypot(x, y), std::atan2(y, x), 0));
    }
    return best;
}

TEST(SunLongRays, FourLongSpikesOnTheDiagonalsAndFourShortOnesBetween)
{
    std::vector<uint8_t> file = generated("sun_rays_long.jpg");
    EXPECT_LE(file.size(), 44549u);
    Image rays = decodeJpeg(file);
    ASSERT_EQ(rays.width(), 512);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        double diagonal = kPi / 4 + k * kPi / 2, axis = k * kPi / 2;
        EXPECT_GE(spikeAt(rays, 0.3, diagonal), 200);
        EXPECT_NEAR(spikeAt(rays, 0.7, diagonal), 100, 25);
        EXPECT_GE(spikeAt(rays, 1.3, diagonal), 8);
        EXPECT_GE(spikeAt(rays, 0.3, axis), 60);
        EXPECT_LE(spikeAt(rays, 0.8, axis), 6);
        EXPECT_LE(spikeAt(rays, 0.5, diagonal + kPi / 8), 6) << "dark between the spikes";
        // Two to three texels across at half maximum (three to five along a
        // row, which crosses the diagonal spike slantwise), so the spike
        // survives the smaller levels.
        int cx = int(256 + 128 * std::cos(diagonal)), cy = int(256 + 128 * std::sin(diagonal));
        double peak = 0;
        for (int x = cx - 8; x <= cx + 8; ++x) peak = std::max(peak, 255.0 * rays.pixel(x, cy)[0]);
        int wide = 0;
        for (int x = cx - 8; x <= cx + 8; ++x) wide += 255.0 * rays.pixel(x, cy)[0] >= peak / 2;
        EXPECT_GE(wide, 3);
        EXPECT_LE(wide, 5);
    }
}

class StarMap : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Image map = decodeDxt5Dds(generated("star_sky.dds"));
        sky = new Image(map.width(), map.height(), 3);
        for (int y = 0; y < map.height(); ++y) {
            for (int x = 0; x < map.width(); ++x) {
                const float* p = map.pixel(x, y);
                sky->setRgb(x, y, Rgb{p[0] * 255, p[1] * 255, p[2] * 255});
            }
        }
    }
    static void TearDownTestSuite()
    {
        delete sky;
        sky = nullptr;
    }
    static Image* sky;
};

Image* StarMap::sky = nullptr;

TEST_F(StarMap, FewStarsSaturateAndNoneAsAFlatTop)
{
    ASSERT_EQ(sky->width(), 4096);
    // Patches of texels with a channel at 250 or more.
    std::vector<Patch> saturated = patches(sky->width(), sky->height(), [&](int x, int y) {
        const float* p = sky->pixel(x, y);
        return std::max({p[0], p[1], p[2]}) >= 250;
    }, true);
    size_t largest = 0;
    for (const Patch& p : saturated) {
        // Near the equator, where the map hardly stretches a star.
        if (p.y > 768 && p.y < 1280) largest = std::max(largest, p.area);
    }
    std::printf("saturated stars %zu, largest saturated patch %zu texels\n", saturated.size(), largest);
    EXPECT_LE(saturated.size(), 200u);
    EXPECT_LE(largest, 6u);
}

TEST_F(StarMap, StarsAreSharpPointsAndFaintOnesOutnumberBrightOnes)
{
    std::vector<Peak> peaks = brightPoints(*sky, 50);
    // Half-maximum width over the glow around it, down the column (where
    // the map does not stretch).
    std::vector<int> widths;
    for (const Peak& p : peaks) {
        int width = 1;
        double half = (p.value + p.background) / 2;
        for (int dy : {-1, 1}) {
            for (int y = p.y + dy; y >= 0 && y < sky->height() && luma(*sky, p.x, y) >= half; y += dy) ++width;
        }
        widths.push_back(width);
    }
    ASSERT_FALSE(widths.empty());
    std::sort(widths.begin(), widths.end());
    int n200 = countAtLeast(peaks, 200), n50 = countAtLeast(peaks, 50);
    std::printf("peaks >= 200: %d, >= 50: %d; half-maximum width median %d, 95th percentile %d, widest %d texels\n",
                n200, n50, widths[widths.size() / 2], widths[widths.size() * 95 / 100], widths.back());
    EXPECT_LE(widths[widths.size() / 2], 2);
    EXPECT_LE(widths[widths.size() * 95 / 100], 3);
    EXPECT_LE(widths.back(), 5);
    EXPECT_GE(n200, 50);  // bright stars there are
    EXPECT_GE(n50, 10 * n200);
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        fprintf(stderr, "usage: qm_sun_and_stars_test GENERATED_DIR\n");
        return 2;
    }
    gGeneratedDir = argv[1];
    return RUN_ALL_TESTS();
}
