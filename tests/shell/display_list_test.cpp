// The display list and the full-screen window placement, on constructed adapters.
#include "display_list.h"
#include "saver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct FakeAdapter {
    const char* description;
    DWORD flags;
    const char* monitor; // null: the adapter reports no monitor
    LONG x, y, width, height;
};

std::vector<FakeAdapter> adapters;

BOOL WINAPI fakeEnumDevices(LPCSTR device, DWORD index, PDISPLAY_DEVICEA info, DWORD)
{
    if (device == nullptr) {
        if (index >= adapters.size())
            return FALSE;
        std::snprintf(info->DeviceName, sizeof info->DeviceName, "\\\\.\\DISPLAY%lu",
                      static_cast<unsigned long>(index));
        std::snprintf(info->DeviceString, sizeof info->DeviceString, "%s", adapters[index].description);
        info->StateFlags = adapters[index].flags;
        return TRUE;
    }
    const unsigned adapter = std::strtoul(device + std::strlen("\\\\.\\DISPLAY"), nullptr, 10);
    if (index != 0 || adapter >= adapters.size() || !adapters[adapter].monitor)
        return FALSE;
    std::snprintf(info->DeviceString, sizeof info->DeviceString, "%s", adapters[adapter].monitor);
    return TRUE;
}

BOOL WINAPI fakeEnumSettings(LPCSTR device, DWORD, DEVMODEA* mode)
{
    const FakeAdapter& a = adapters[std::strtoul(device + std::strlen("\\\\.\\DISPLAY"), nullptr, 10)];
    if (a.width == 0)
        return FALSE; // the mode cannot be read
    mode->dmPosition.x = a.x;
    mode->dmPosition.y = a.y;
    mode->dmPelsWidth = a.width;
    mode->dmPelsHeight = a.height;
    return TRUE;
}

// Every rectangle on the desktop has a monitor; its handle encodes the left edge.
HMONITOR WINAPI fakeMonitorFromRect(LPCRECT rect, DWORD)
{
    return reinterpret_cast<HMONITOR>(static_cast<INT_PTR>(rect->left + 0x10000));
}

const DisplaySource fakeSource = {fakeEnumDevices, fakeEnumSettings, fakeMonitorFromRect};

constexpr DWORD desktop = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;
constexpr DWORD primary = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE;

bool sameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

TEST(DisplayList, RecordsAdaptersInOrderWithoutMirrors)
{
    adapters = {
        {"Second card", desktop, "Side monitor", 1280, 0, 1024, 768},
        {"Mirror", DISPLAY_DEVICE_MIRRORING_DRIVER | desktop, "Mirror monitor", 0, 0, 640, 480},
        {"First card", primary, "Main monitor", 500, 500, 1280, 1024},
        {"Inactive card", 0, nullptr, 0, 0, 800, 600},
    };
    MonitorEntry entries[maxMonitorEntries];
    ASSERT_EQ(buildDisplayList(fakeSource, entries), 3);

    EXPECT_STREQ(entries[0].adapterName, "Second card");
    EXPECT_STREQ(entries[0].monitorName, "Side monitor");
    EXPECT_TRUE(sameRect(entries[0].desktopRect, RECT{1280, 0, 2304, 768}));
    EXPECT_NE(entries[0].monitor, nullptr);

    // The mirroring driver takes no record: the next real adapter follows directly.
    EXPECT_STREQ(entries[1].adapterName, "First card");
    // The primary adapter's rectangle starts at (0, 0) whatever its mode says.
    EXPECT_TRUE(sameRect(entries[1].desktopRect, RECT{0, 0, 1280, 1024}));
    EXPECT_EQ(entries[1].window, nullptr);

    EXPECT_STREQ(entries[2].adapterName, "Inactive card");
    EXPECT_STREQ(entries[2].monitorName, "");
    EXPECT_TRUE(sameRect(entries[2].desktopRect, RECT{0, 0, 0, 0}));
    EXPECT_EQ(entries[2].monitor, nullptr);
}

TEST(DisplayList, UnreadableModeAndTooManyAdapters)
{
    adapters = {{"Broken", primary, "Monitor", 0, 0, 0, 0}};
    MonitorEntry entries[maxMonitorEntries];
    ASSERT_EQ(buildDisplayList(fakeSource, entries), 1);
    EXPECT_EQ(entries[0].monitor, nullptr);
    EXPECT_TRUE(sameRect(entries[0].desktopRect, RECT{0, 0, 0, 0}));

    adapters.assign(12, FakeAdapter{"Card", desktop, "Monitor", 0, 0, 640, 480});
    EXPECT_EQ(buildDisplayList(fakeSource, entries), maxMonitorEntries);

    adapters.clear();
    EXPECT_EQ(buildDisplayList(fakeSource, entries), 0);
}

TEST(DisplayList, LongDescriptionsAreCutAndTerminated)
{
    std::string longName(200, 'n');
    adapters = {{longName.c_str(), primary, longName.c_str(), 0, 0, 640, 480}};
    MonitorEntry entries[maxMonitorEntries];
    ASSERT_EQ(buildDisplayList(fakeSource, entries), 1);
    EXPECT_EQ(std::strlen(entries[0].adapterName), 127u);
    EXPECT_EQ(std::strlen(entries[0].monitorName), 127u);
}

TEST(FullScreenWindows, SecondMonitorSitsRightOfTheDisplayAtItsOwnTop)
{
    MonitorEntry left = {};
    left.desktopRect = RECT{-1024, -200, 0, 568};
    const RECT second = fullScreenWindowRect(left, 1, 1280, 1024);
    EXPECT_TRUE(sameRect(second, RECT{1280, -200, 2304, 568}));

    MonitorEntry first = {};
    first.desktopRect = RECT{0, 0, 1920, 1080};
    EXPECT_TRUE(sameRect(fullScreenWindowRect(first, 0, 800, 600), RECT{0, 0, 800, 600}));
}
