// How far a frame moves the scene on: the last frame's time in ticks.
#include "host/run/frame_timing.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(FrameTiming, FactorIsTheLastFrameInTicksAtMostOne)
{
    const std::pair<DWORD, double> cases[] = {{30, 1.0}, {10, 1.0 / 3}, {15, 0.5}, {45, 1.0}, {0, 0.0}, {1, 1.0 / 30},
                                              {29, 29.0 / 30}, {100000, 1.0}};
    for (const auto& [milliseconds, factor] : cases)
        EXPECT_DOUBLE_EQ(frameFactor(milliseconds), factor) << milliseconds << " ms";
    EXPECT_DOUBLE_EQ(frameFactor(tickMilliseconds), 1.0) << "the first frame";
}

} // namespace
