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
    // The rectangle of the monitor that shows the adapter `adapterName`; false
    // when no monitor does.
    bool (*adapterMonitorRect)(const char* adapterName, RECT& rect);
};

extern const DisplaySource systemDisplaySource;

// Fills `entries` in the system's enumeration order; returns how many were filled.
int buildDisplayList(const DisplaySource& source, MonitorEntry (&entries)[maxMonitorEntries]);

// The record whose monitor shows the device's window: the primary monitor's,
// the one whose desktop rectangle begins at the origin, or failing that the
// first record with a monitor; -1 when no record has one.
int deviceMonitorIndex(const MonitorEntry* entries, int count);

// Where the full-screen window on the monitor of `entry` goes: the device's
// window at (0, 0) in the display size, every other over its monitor's own
// desktop rectangle.
RECT fullScreenWindowRect(const MonitorEntry& entry, bool deviceWindow, int displayWidth, int displayHeight);
