// The renderer's windows: full screen on every monitor, or the preview child,
// or the test window.
#include "settings/store/display_sizes.h"
#include "settings/store/saver_settings.h"
#include "shell/saver/display_modes.h"
#include "shell/saver/parent_window.h"
#include "shell/saver/saver.h"
#include "shell/saver/saver_windows.h"
#include "shell/saver/window_names.h"

void VSaver::enumerateMonitors()
{
    monitorCount = buildDisplayList(systemDisplaySource, monitors);
}

bool VSaver::createWindows()
{
    windowProcEnabled = true;
    stateCache.fill();

    const DisplaySize size = displaySizeForResolution(readSetting(resolutionSetting));
    displayWidth = size.width;
    displayHeight = size.height;
    // A size that the display cannot switch to would only make the device fail:
    // the desktop's size serves instead, as if none had been chosen.
    changeResolution = readSetting(changeResolutionSetting) != 0 &&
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
    registerSaverClass(instance, fullScreenWindowClass);
    sceneEnabled = true;
    mainWindow = nullptr;
    // Every monitor of the desktop is covered, or it would go on showing what
    // the screensaver is to hide. The device's window comes first: the black
    // windows on the other monitors are owned by it and go with it.
    auto openWindow = [this](MonitorEntry& entry) {
        const RECT rect = fullScreenWindowRect(entry, mainWindow == nullptr, displayWidth, displayHeight);
        entry.window = CreateWindowExA(WS_EX_TOPMOST, fullScreenWindowClass, fullScreenWindowTitle,
                                       WS_POPUP | WS_VISIBLE, rect.left, rect.top,
                                       rect.right - rect.left, rect.bottom - rect.top, mainWindow,
                                       nullptr, instance, this);
        if (!entry.window)
            return false;
        // Black at once: the first frame comes only after the scene has loaded.
        UpdateWindow(entry.window);
        return true;
    };
    const int deviceMonitor = deviceMonitorIndex(monitors, monitorCount);
    if (deviceMonitor >= 0) {
        if (!openWindow(monitors[deviceMonitor]))
            return false;
        mainWindow = monitors[deviceMonitor].window;
    }
    for (int i = 0; i < monitorCount; ++i) {
        if (i != deviceMonitor && monitors[i].monitor && !openWindow(monitors[i]))
            return false;
    }
    ShowCursor(FALSE);
    return mainWindow != nullptr;
}
