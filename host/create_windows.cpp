// The renderer's windows: full screen on up to two monitors, or the preview
// child, or the test window.
#include "display_modes.h"
#include "display_sizes.h"
#include "parent_window.h"
#include "registry.h"
#include "saver.h"
#include "saver_windows.h"

void VSaver::enumerateMonitors()
{
    monitorCount = buildDisplayList(systemDisplaySource, monitors);
}

bool VSaver::createWindows()
{
    windowProcEnabled = true;
    stateCache.fill();

    const DisplaySize size = displaySizeForResolution(readSettingInt("Settings", "Resolution", 0));
    displayWidth = size.width;
    displayHeight = size.height;
    // A size that the display cannot switch to would only make the device fail:
    // the desktop's size serves instead, as if none had been chosen.
    changeResolution = readSettingInt("Settings", "ChangeResolution", 0) != 0 &&
                       displayOffersSize(systemDisplaySource, size.width, size.height);

    RECT reference = {0, 0, 400, 400};
    if (HWND parent = usableParentWindow(parentWindow))
        GetClientRect(parent, &reference);
    if ((mode == Preview || mode == Screensaver) && reference.right - reference.left > 300 &&
        !changeResolution) {
        displayWidth = GetSystemMetrics(SM_CXSCREEN);
        displayHeight = GetSystemMetrics(SM_CYSCREEN);
    }

    sceneEnabled = false;
    switch (mode) {
    case Preview:
        return createPreviewWindow();
    case Screensaver:
        return createFullScreenWindows();
    case Test:
        return createTestWindow();
    default:
        return mainWindow != nullptr;
    }
}

bool VSaver::createFullScreenWindows()
{
    registerSaverClass(instance, "VSaverClass");
    sceneEnabled = true;
    mainWindow = nullptr;
    if (monitorCount > 2)
        monitorCount = 2;
    for (int i = 0; i < monitorCount; ++i) {
        MonitorEntry& entry = monitors[i];
        if (!entry.monitor)
            continue;
        // Placed by the order the windows are made in: a record without a
        // monitor before this one must not push the first window off the screen.
        const RECT rect = fullScreenWindowRect(entry, mainWindow ? 1 : 0, displayWidth, displayHeight);
        entry.window = CreateWindowExA(WS_EX_TOPMOST, "VSaverClass", "Quillmere Screensaver",
                                       WS_POPUP | WS_VISIBLE, rect.left, rect.top,
                                       rect.right - rect.left, rect.bottom - rect.top, mainWindow,
                                       nullptr, instance, this);
        if (!entry.window)
            return false;
        if (!mainWindow)
            mainWindow = entry.window;
    }
    ShowCursor(FALSE);
    return mainWindow != nullptr;
}
