// Loading Direct3D 9 at run time, and letting it go.
#include "host/device/direct3d_loader.h"

#include <gtest/gtest.h>

namespace {

TEST(Direct3DLoader, UnloadingForgetsTheEntryPointWithTheLibrary)
{
    ASSERT_TRUE(loadDirect3D());
    ASSERT_NE(createDirect3D, nullptr);
    unloadDirect3D();
    EXPECT_EQ(d3d9Module, nullptr);
    EXPECT_EQ(createDirect3D, nullptr);
    unloadDirect3D(); // twice is harmless
    EXPECT_EQ(d3d9Module, nullptr);
}

} // namespace
