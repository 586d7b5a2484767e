// Which sizes the primary display can switch to, on constructed mode lists.
#include "shell/saver/display_modes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct FakeMode {
    DWORD width, height, bitsPerPixel;
};

std::vector<FakeMode> modes;

// The primary display (no device name) lists `modes`; other devices have none.
BOOL WINAPI fakeEnumSettings(LPCSTR device, DWORD index, DEVMODEA* mode)
{
    if (device || index >= modes.size())
        return FALSE;
    mode->dmPelsWidth = modes[index].width;
    mode->dmPelsHeight = modes[index].height;
    mode->dmBitsPerPel = modes[index].bitsPerPixel;
    return TRUE;
}

const DisplaySource fakeSource = {nullptr, fakeEnumSettings, nullptr, nullptr};

} // namespace

TEST(DisplayModes, OnlyASizeListedAt32BitsIsOffered)
{
    modes = {{1280, 1024, 32}, {1280, 1024, 16}, {1024, 768, 32}, {800, 600, 16}, {640, 480, 8}};
    const struct {
        int width, height;
        bool offered;
    } cases[] = {
        {1280, 1024, true}, {1024, 768, true}, {800, 600, false}, {640, 480, false},
        {1600, 1200, false}, {768, 1024, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayOffersSize(fakeSource, c.width, c.height), c.offered) << c.width << " x " << c.height;

    modes.clear();
    EXPECT_FALSE(displayOffersSize(fakeSource, 1280, 1024)) << "no modes listed";
}
