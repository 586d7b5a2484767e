// The renderer's windows, created in this process so that their contents and
// relations can be read back.
#include "settings/store/registry.h"
#include "shell/saver/display_modes.h"
#include "shell/saver/saver.h"
#include "tests/support/preview_window.h"

#include <gtest/gtest.h>

namespace {

// Destroying a saver window posts a quit message; take it out of the queue.
void destroyAndForget(HWND window)
{
    DestroyWindow(window);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

DWORD numberOf(HWND window)
{
    return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(window));
}

RECT windowRect(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

bool sameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct SaverFixture : ::testing::Test {
    VSaver saver;
    void SetUp() override
    {
        saver.instance = GetModuleHandleA(nullptr);
        writeSettingInt("Settings", "ChangeResolution", 0);
    }
    void TearDown() override
    {
        writeSettingInt("Settings", "ChangeResolution", 0);
        if (saver.mainWindow)
            destroyAndForget(saver.mainWindow);
    }
    void addMonitor(LONG left, LONG top, LONG width, LONG height, bool onDesktop = true)
    {
        MonitorEntry& entry = saver.monitors[saver.monitorCount++];
        entry = {};
        entry.desktopRect = RECT{left, top, left + width, top + height};
        entry.monitor = onDesktop ? reinterpret_cast<HMONITOR>(static_cast<INT_PTR>(saver.monitorCount)) : nullptr;
    }
};

} // namespace

TEST_F(SaverFixture, EveryMonitorGetsAWindowOverItsOwnArea)
{
    saver.mode = Screensaver;
    addMonitor(-1024, 100, 1024, 768); // left of the primary, and listed before it
    addMonitor(0, 0, 1920, 1200);      // the primary
    addMonitor(0, 0, 0, 0, false);     // an adapter off the desktop
    addMonitor(0, -600, 800, 600);     // above the primary
    addMonitor(1920, 0, 800, 600);
    addMonitor(2720, 0, 640, 480);
    ASSERT_TRUE(saver.createWindows());

    EXPECT_EQ(saver.monitorCount, 6);
    // The device's window is the primary monitor's, at (0, 0) in the display
    // size (the desktop's here, not that of the listed rectangle).
    HWND device = saver.monitors[1].window;
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(saver.mainWindow, device);
    EXPECT_TRUE(sameRect(windowRect(device),
                         RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
    EXPECT_EQ(GetWindow(device, GW_OWNER), nullptr);
    EXPECT_TRUE(GetWindowLongA(device, GWL_EXSTYLE) & WS_EX_TOPMOST);
    for (int i : {0, 3, 4, 5}) {
        HWND window = saver.monitors[i].window;
        ASSERT_NE(window, nullptr) << "monitor " << i;
        EXPECT_TRUE(sameRect(windowRect(window), saver.monitors[i].desktopRect)) << "monitor " << i;
        EXPECT_EQ(GetWindow(window, GW_OWNER), device) << "monitor " << i;
        EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) << "monitor " << i;
    }
    EXPECT_EQ(saver.monitors[2].window, nullptr);
    EXPECT_TRUE(saver.sceneEnabled);
}

TEST_F(SaverFixture, AdapterWithoutMonitorGetsNoWindow)
{
    saver.mode = Screensaver;
    addMonitor(0, 0, 0, 0, false);
    addMonitor(0, 0, 1280, 1024);
    ASSERT_TRUE(saver.createWindows());
    EXPECT_EQ(saver.monitors[0].window, nullptr);
    EXPECT_EQ(saver.mainWindow, saver.monitors[1].window);
    // The first window made is the main one, at (0, 0) in the display size, even
    // when it belongs to the second record.
    EXPECT_TRUE(sameRect(windowRect(saver.mainWindow),
                         RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
}

TEST_F(SaverFixture, NoMonitorAtAllFailsInitialization)
{
    saver.mode = Screensaver;
    addMonitor(0, 0, 0, 0, false);
    EXPECT_FALSE(saver.createWindows());
    EXPECT_EQ(saver.mainWindow, nullptr);
}

TEST_F(SaverFixture, DesktopSizeUnlessAResolutionTheDisplayOffersIsChosen)
{
    // The test display is 1280 x 1024: it cannot switch to 1600 x 1200.
    ASSERT_FALSE(displayOffersSize(systemDisplaySource, 1600, 1200));
    const struct {
        int changeResolution, resolution;
    } cases[] = {{0, 2}, {1, 4}};
    for (const auto& c : cases) {
        writeSettingInt("Settings", "ChangeResolution", c.changeResolution);
        writeSettingInt("Settings", "Resolution", c.resolution);
        saver.mode = Screensaver;
        saver.monitorCount = 0;
        addMonitor(0, 0, 1280, 1024);
        ASSERT_TRUE(saver.createWindows());
        EXPECT_EQ(saver.displayWidth, GetSystemMetrics(SM_CXSCREEN)) << "Resolution " << c.resolution;
        EXPECT_EQ(saver.displayHeight, GetSystemMetrics(SM_CYSCREEN)) << "Resolution " << c.resolution;
        EXPECT_FALSE(saver.changeResolution) << "Resolution " << c.resolution;
        destroyAndForget(saver.mainWindow);
        saver.mainWindow = nullptr;
    }
}

TEST_F(SaverFixture, TestWindowHasA600x400ClientAt50x50AndIgnoresKeys)
{
    saver.mode = SaverMode::Test;
    ASSERT_TRUE(saver.createWindows());
    HWND window = saver.mainWindow;
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 600);
    EXPECT_EQ(client.bottom, 400);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    EXPECT_EQ(origin.x, 50);
    EXPECT_EQ(origin.y, 50);
    char title[64];
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "Quillmere Screensaver Test");
    EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_CAPTION);

    SendMessageA(window, WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(IsWindow(window)) << "a key ended the test run";
    SendMessageA(window, WM_LBUTTONDOWN, 0, 0);
    EXPECT_FALSE(IsWindow(window)) << "a click did not end the test run";
    saver.mainWindow = nullptr;
}

TEST_F(SaverFixture, PreviewChildFillsTheParentWithThePicture)
{
    PreviewParent parent(152, 112);
    ASSERT_NE(parent.window(), nullptr);
    saver.mode = Preview;
    saver.parentWindow = parent.number();
    ASSERT_TRUE(saver.createWindows());
    HWND child = saver.mainWindow;
    EXPECT_TRUE(fillsParentWithPreviewPicture(parent.window(), child, "preview-in-process.bmp"));

    // Input in the preview ends nothing.
    for (UINT message : {WM_KEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MOUSEMOVE})
        SendMessageA(child, message, 'A', MAKELPARAM(3, 4));
    EXPECT_TRUE(IsWindow(child));
    saver.mainWindow = nullptr; // goes with the parent
}

TEST_F(SaverFixture, PreviewTakesOnlyAShownWindowOfThisDesktopAsItsParent)
{
    HWND hidden = CreateWindowA("STATIC", "hidden", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, nullptr, nullptr,
                                nullptr, nullptr);
    HWND shownInHidden = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 320, 240, hidden, nullptr,
                                       nullptr, nullptr);
    HWND messageOnly = CreateWindowA("STATIC", "", WS_VISIBLE, 0, 0, 320, 240, HWND_MESSAGE, nullptr,
                                     nullptr, nullptr);
    HWND destroyed = CreateWindowA("STATIC", "", WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(destroyed);

    struct Case {
        const char* what;
        HWND parent;
        bool usable;
    } cases[] = {
        {"the desktop window", GetDesktopWindow(), false},
        {"a message-only window", messageOnly, false},
        {"a hidden window", hidden, false},
        {"a destroyed window", destroyed, false},
        // The system may start the preview before it shows the dialog around it.
        {"a shown child of a window not shown yet", shownInHidden, true},
    };
    for (const Case& c : cases) {
        saver.mode = Preview;
        saver.mainWindow = nullptr;
        saver.parentWindow = numberOf(c.parent);
        EXPECT_EQ(saver.createWindows(), c.usable) << c.what;
        if (saver.mainWindow) {
            EXPECT_EQ(GetParent(saver.mainWindow), c.parent) << c.what;
            destroyAndForget(saver.mainWindow);
        }
    }
    saver.mainWindow = nullptr;
    DestroyWindow(messageOnly);
    DestroyWindow(hidden);
}
