#include "settings/store/display_sizes.h"

#include <gtest/gtest.h>

TEST(DisplaySizes, ResolutionIndexMapsToItsSizeAndOthersTo640x480)
{
    struct Case {
        int resolution, width, height;
    } cases[] = {
        {0, 640, 480},  {1, 800, 600},  {2, 1024, 768}, {3, 1280, 1024},
        {4, 1600, 1200}, {5, 640, 480}, {7, 640, 480},  {-1, 640, 480},
    };
    for (const Case& c : cases) {
        DisplaySize size = displaySizeForResolution(c.resolution);
        EXPECT_EQ(size.width, c.width) << c.resolution;
        EXPECT_EQ(size.height, c.height) << c.resolution;
    }
}
