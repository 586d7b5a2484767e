// The display list and the full-screen window placement, on constructed adapters.
#include "shell/saver/display_list.h"
#include "shell/saver/saver.h"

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
    RECT shownBy = {};   // the rectangle of the monitor showing it; empty: none does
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

const FakeAdapter& adapterNamed(const char* device)
{
    return adapters[std::strtoul(device + std::strlen("\\\\.\\DISPLAY"), nullptr, 10)];
}

BOOL WINAPI fakeEnumSettings(LPCSTR device, DWORD, DEVMODEA* mode)
{
    const FakeAdapter& a = adapterNamed(device);
    if (a.width == 0)
        return FALSE; // the mode cannot be read
    if (a.width < 0)
        return TRUE; // the mode reads as empty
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

bool fakeMonitorRect(const char* device, RECT& rect)
{
    rect = adapterNamed(device).shownBy;
    return !IsRectEmpty(&rect);
}

const DisplaySource fakeSource = {fakeEnumDevices, fakeEnumSettings, fakeMonitorFromRect, fakeMonitorRect};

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

TEST(DisplayList, AnAdapterWithoutAModeLiesWhereItsMonitorShowsIt)
{
    adapters = {
        {"Primary", primary, "Monitor", 0, 0, 1280, 1024, RECT{0, 0, 1280, 1024}},
        {"Empty mode", desktop, "Left", 0, 0, -1, -1, RECT{-1024, 0, 0, 768}},
        {"Unreadable mode", desktop, "Above", 0, 0, 0, 0, RECT{0, -600, 800, 0}},
        {"Nothing shows it", desktop, "Dark", 0, 0, -1, -1, RECT{}},
    };
    MonitorEntry entries[maxMonitorEntries];
    ASSERT_EQ(buildDisplayList(fakeSource, entries), 4);
    EXPECT_TRUE(sameRect(entries[1].desktopRect, RECT{-1024, 0, 0, 768}));
    EXPECT_NE(entries[1].monitor, nullptr);
    EXPECT_TRUE(sameRect(entries[2].desktopRect, RECT{0, -600, 800, 0}));
    EXPECT_NE(entries[2].monitor, nullptr);
    EXPECT_TRUE(sameRect(entries[3].desktopRect, RECT{0, 0, 0, 0}));
    EXPECT_EQ(entries[3].monitor, nullptr);
}

TEST(DisplayList, UnreadableModeAndTooManyAdapters)
{
    adapters = {{"Broken", primary, "Monitor", 0, 0, 0, 0, RECT{}}};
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

TEST(FullScreenWindows, DeviceWindowAtTheOriginEveryOtherOverItsOwnMonitor)
{
    MonitorEntry left = {};
    left.desktopRect = RECT{-1024, -200, 0, 568};
    EXPECT_TRUE(sameRect(fullScreenWindowRect(left, false, 1280, 1024), left.desktopRect));

    MonitorEntry first = {};
    first.desktopRect = RECT{0, 0, 1920, 1080};
    EXPECT_TRUE(sameRect(fullScreenWindowRect(first, true, 800, 600), RECT{0, 0, 800, 600}));
}

TEST(FullScreenWindows, DeviceWindowGoesToThePrimaryMonitorWhereverItIsListed)
{
    const HMONITOR monitor = reinterpret_cast<HMONITOR>(1);
    const MonitorEntry left = {"", "", monitor, RECT{-1024, 0, 0, 768}, nullptr};
    const MonitorEntry above = {"", "", monitor, RECT{0, -600, 800, 0}, nullptr};
    const MonitorEntry primary = {"", "", monitor, RECT{0, 0, 1280, 1024}, nullptr};
    const MonitorEntry inactive = {};
    const struct {
        const char* what;
        std::vector<MonitorEntry> entries;
        int device;
    } cases[] = {
        {"the primary after two others", {left, above, primary}, 2},
        {"an inactive adapter first", {inactive, primary, left}, 1},
        {"no primary on the desktop", {inactive, above, left}, 1},
        {"no monitor at all", {inactive}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(deviceMonitorIndex(c.entries.data(), static_cast<int>(c.entries.size())), c.device) << c.what;
}
