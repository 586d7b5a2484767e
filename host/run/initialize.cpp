// How the renderer prepares its run.
#include "host/device/direct3d_loader.h"
#include "settings/store/saver_settings.h"
#include "shell/saver/configuration_window.h"
#include "shell/saver/direct3d_required.h"
#include "shell/saver/full_screen_run.h"
#include "shell/saver/saver.h"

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
        startMakingDirect3D();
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
