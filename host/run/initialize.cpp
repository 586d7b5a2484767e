// How the renderer prepares its run.
#include "configuration_window.h"
#include "direct3d_required.h"
#include "full_screen_run.h"
#include "saver.h"
#include "saver_settings.h"

bool VSaver::initialize(HINSTANCE programInstance)
{
    chooseLanguage();
    exitOnMouse = readSetting(exitOnMouseSetting) != 0;
    instance = programInstance;
    mode = parseCommandLine(GetCommandLineA());
    enumerateMonitors();

    switch (mode) {
    case Configure:
        // Another start may have got past the command line's check at the same moment.
        if (!claimConfiguration())
            giveWayToConfiguration();
        requireDirect3D();
        return true;
    case Screensaver:
        // Another start may have got past the entry's check at the same moment.
        if (!claimFullScreenRun())
            giveWayToFullScreenRun();
        requireDirect3D();
        break;
    case Preview:
    case Test:
        break;
    case ChangePassword:
        return true;
    }
    if (createWindows())
        return true;
    initFailed = true;
    return false;
}
