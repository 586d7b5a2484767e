// Loading Direct3D 9 at run time, and letting it go.
#include "host/device/direct3d_loader.h"

#include <d3d9.h>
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

// The object made ahead on its own thread is the one taken, and works on the
// taking thread; one never taken is waited for and let go before the library
// goes, not left to run in a freed library.
TEST(Direct3DLoader, AnObjectMadeAheadIsTakenOrLetGoBeforeTheLibrary)
{
    ASSERT_TRUE(loadDirect3D());
    startMakingDirect3D();
    IDirect3D9* taken = takeDirect3D();
    ASSERT_NE(taken, nullptr);
    D3DCAPS9 caps = {};
    EXPECT_EQ(taken->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps), D3D_OK);
    taken->Release();

    startMakingDirect3D();
    unloadDirect3D();
    EXPECT_EQ(d3d9Module, nullptr);
    EXPECT_EQ(takeDirect3D(), nullptr) << "nothing left to take, nothing to make it with";
}

} // namespace
