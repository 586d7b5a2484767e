// Quillmere.scr's windows, created in this process so that their contents can
// be read back: the preview's picture is the launcher's own bitmap 246, and no
// input ends anything.
#include "shell/saver/saver.h"
#include "tests/support/preview_window.h"

#include <gtest/gtest.h>

#include <pbt.h>

namespace {

// Destroying a saver window posts a quit message; take it out of the queue.
void destroyAndForget(HWND window)
{
    DestroyWindow(window);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

struct LauncherFixture : ::testing::Test {
    VSaver saver;
    void SetUp() override { saver.instance = GetModuleHandleA(nullptr); }
};

// Every input that ends a full-screen run of the renderer.
void sendEndingInput(HWND window)
{
    SendMessageA(window, WM_KEYDOWN, 'A', 0);
    SendMessageA(window, WM_LBUTTONDOWN, 0, MAKELPARAM(3, 4));
    SendMessageA(window, WM_RBUTTONDOWN, 0, MAKELPARAM(3, 4));
    for (int i = 0; i < 8; ++i)
        SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(i * 5, i * 3));
    SendMessageA(window, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
}

TEST_F(LauncherFixture, PreviewPaintsItsOwnPictureAndIgnoresInput)
{
    PreviewParent parent(152, 112);
    ASSERT_NE(parent.window(), nullptr);
    saver.mode = Preview;
    saver.parentWindow = parent.number();
    ASSERT_TRUE(saver.createWindows());
    HWND child = saver.mainWindow;
    EXPECT_TRUE(fillsParentWithPreviewPicture(parent.window(), child, "launcher-preview-in-process.bmp"));

    sendEndingInput(child);
    EXPECT_TRUE(IsWindow(child));
    MSG message;
    EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "input ended the preview";
    saver.mainWindow = nullptr; // goes with the parent
}

TEST_F(LauncherFixture, TestWindowIgnoresInputToo)
{
    saver.mode = SaverMode::Test;
    ASSERT_TRUE(saver.createWindows());
    HWND window = saver.mainWindow;
    char title[64];
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "Quillmere Screensaver Test");
    sendEndingInput(window);
    EXPECT_TRUE(IsWindow(window));
    destroyAndForget(window);
}

TEST_F(LauncherFixture, FullScreenRunOpensNoWindowOfItsOwn)
{
    saver.mode = Screensaver;
    EXPECT_TRUE(saver.createWindows());
    EXPECT_EQ(saver.mainWindow, nullptr);
    EXPECT_EQ(FindWindowA("VSaverClass", nullptr), nullptr);
}

} // namespace
