#include "shell/saver/configuration_window.h"

#include "settings/dialog/config_dialog_caption.h"
#include "shell/saver/lifetime_claim.h"
#include "shell/saver/process_end.h"

#include <windows.h>

namespace {

const char dialogMutexName[] = "Local\\Quillmere Screensaver configuration";

// An open configuration window: one with the title that configuration windows
// of this screensaver are known by, or the configuration dialog itself.
HWND findConfigurationWindow()
{
    if (HWND window = FindWindowA(nullptr, "Quillmere v1.0 configuration"))
        return window;
    return FindWindowA("#32770", CONFIG_DIALOG_CAPTION);
}

} // namespace

bool configurationUnderway()
{
    return findConfigurationWindow() || claimHeld(dialogMutexName);
}

void giveWayToConfiguration()
{
    if (HWND window = findConfigurationWindow())
        bringForward(window);
    endProcess();
}

bool claimConfiguration()
{
    return claimForLifetime(dialogMutexName);
}
