#include "shell/saver/display_list.h"

#include <cstring>

namespace {

struct MonitorSearch {
    const char* adapterName;
    RECT rect;
    bool found;
};

BOOL CALLBACK matchMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    MonitorSearch& search = *reinterpret_cast<MonitorSearch*>(data);
    MONITORINFOEXA info = {};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(monitor, &info) || lstrcmpiA(info.szDevice, search.adapterName) != 0)
        return TRUE;
    search.rect = info.rcMonitor;
    search.found = true;
    return FALSE;
}

bool systemAdapterMonitorRect(const char* adapterName, RECT& rect)
{
    MonitorSearch search = {adapterName, {}, false};
    EnumDisplayMonitors(nullptr, nullptr, matchMonitor, reinterpret_cast<LPARAM>(&search));
    rect = search.rect;
    return search.found;
}

} // namespace

const DisplaySource systemDisplaySource = {EnumDisplayDevicesA, EnumDisplaySettingsA, MonitorFromRect,
                                           systemAdapterMonitorRect};

namespace {

void copyText(char (&target)[128], const char* text)
{
    lstrcpynA(target, text, sizeof target);
}

void describeAdapter(const DisplaySource& source, const DISPLAY_DEVICEA& adapter, MonitorEntry& entry)
{
    std::memset(&entry, 0, sizeof entry);
    copyText(entry.adapterName, adapter.DeviceString);

    DISPLAY_DEVICEA monitor = {};
    monitor.cb = sizeof monitor;
    if (source.enumDisplayDevices(adapter.DeviceName, 0, &monitor, 0))
        copyText(entry.monitorName, monitor.DeviceString);

    if (!(adapter.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP))
        return;
    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    RECT& rect = entry.desktopRect;
    if (source.enumDisplaySettings(adapter.DeviceName, ENUM_CURRENT_SETTINGS, &mode) && mode.dmPelsWidth != 0 &&
        mode.dmPelsHeight != 0) {
        const bool primary = adapter.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE;
        rect.left = primary ? 0 : mode.dmPosition.x;
        rect.top = primary ? 0 : mode.dmPosition.y;
        rect.right = rect.left + static_cast<LONG>(mode.dmPelsWidth);
        rect.bottom = rect.top + static_cast<LONG>(mode.dmPelsHeight);
    } else if (!source.adapterMonitorRect(adapter.DeviceName, rect)) {
        // Some systems read no mode for an adapter other than the primary (Wine
        // on an X display without RandR reports it empty); the monitor that
        // shows the adapter still tells where it lies. Without either the
        // rectangle means nothing: it stays zero, with no monitor.
        rect = RECT{};
        return;
    }
    entry.monitor = source.monitorFromRect(&rect, MONITOR_DEFAULTTONULL);
}

} // namespace

int buildDisplayList(const DisplaySource& source, MonitorEntry (&entries)[maxMonitorEntries])
{
    int count = 0;
    for (DWORD index = 0; count < maxMonitorEntries; ++index) {
        DISPLAY_DEVICEA adapter = {};
        adapter.cb = sizeof adapter;
        if (!source.enumDisplayDevices(nullptr, index, &adapter, 0))
            break;
        if (!(adapter.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER))
            describeAdapter(source, adapter, entries[count++]);
    }
    return count;
}

int deviceMonitorIndex(const MonitorEntry* entries, int count)
{
    int first = -1;
    for (int i = 0; i < count; ++i) {
        if (!entries[i].monitor)
            continue;
        if (entries[i].desktopRect.left == 0 && entries[i].desktopRect.top == 0)
            return i;
        if (first < 0)
            first = i;
    }
    return first;
}

RECT fullScreenWindowRect(const MonitorEntry& entry, bool deviceWindow, int displayWidth, int displayHeight)
{
    return deviceWindow ? RECT{0, 0, displayWidth, displayHeight} : entry.desktopRect;
}
