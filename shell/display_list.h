// The display list: one record per display adapter (mirroring drivers left out),
// telling window creation where the monitors are.
#pragma once

#include <windows.h>

struct MonitorEntry {
    char adapterName[128];
    char monitorName[128];
    HMONITOR monitor;  // null when the adapter is not part of the desktop
    RECT desktopRect;  // the adapter's area of the virtual screen; zero when not on the desktop
    HWND window;       // the full-screen window opened on this monitor, if any
};

constexpr int maxMonitorEntries = 9;

// Where the display list comes from; tests substitute their own adapters.
struct DisplaySource {
    BOOL(WINAPI* enumDisplayDevices)(LPCSTR device, DWORD index, PDISPLAY_DEVICEA info, DWORD flags);
    BOOL(WINAPI* enumDisplaySettings)(LPCSTR device, DWORD mode, DEVMODEA* settings);
    HMONITOR(WINAPI* monitorFromRect)(LPCRECT rect, DWORD flags);
};

extern const DisplaySource systemDisplaySource;

// Fills `entries` in the system's enumeration order; returns how many were filled.
int buildDisplayList(const DisplaySource& source, MonitorEntry (&entries)[maxMonitorEntries]);

// Where a full-screen window goes on the monitor of `entry`, `index` being 0
// for the first window made and 1 for the second: the first at (0, 0) in the
// display size, the second right of it at the top of its own desktop
// rectangle, in that rectangle's size.
RECT fullScreenWindowRect(const MonitorEntry& entry, int index, int displayWidth, int displayHeight);
