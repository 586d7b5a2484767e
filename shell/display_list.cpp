#include "display_list.h"

#include <cstring>

const DisplaySource systemDisplaySource = {EnumDisplayDevicesA, EnumDisplaySettingsA, MonitorFromRect};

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
    // Without a readable mode the rectangle means nothing: keep it zero, no monitor.
    if (!source.enumDisplaySettings(adapter.DeviceName, ENUM_CURRENT_SETTINGS, &mode))
        return;
    const bool primary = adapter.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE;
    RECT& rect = entry.desktopRect;
    rect.left = primary ? 0 : mode.dmPosition.x;
    rect.top = primary ? 0 : mode.dmPosition.y;
    rect.right = rect.left + static_cast<LONG>(mode.dmPelsWidth);
    rect.bottom = rect.top + static_cast<LONG>(mode.dmPelsHeight);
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

RECT fullScreenWindowRect(const MonitorEntry& entry, int index, int displayWidth, int displayHeight)
{
    if (index == 0)
        return RECT{0, 0, displayWidth, displayHeight};
    const RECT& own = entry.desktopRect;
    return RECT{displayWidth, own.top, displayWidth + (own.right - own.left),
                own.top + (own.bottom - own.top)};
}
