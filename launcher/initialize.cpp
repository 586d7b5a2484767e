// How Quillmere.scr prepares its run. It has no graphics of its own: the
// dialog needs Direct3D only to ask about antialiasing, and the full-screen
// run belongs to the renderer it starts.
#include "shell/saver/configuration_window.h"
#include "shell/saver/direct3d_required.h"
#include "shell/saver/saver.h"

bool VSaver::initialize(HINSTANCE programInstance)
{
    chooseLanguage();
    instance = programInstance;
    mode = parseCommandLine(GetCommandLineA());

    switch (mode) {
    case Configure:
        // Another start may have got past the command line's check at the same moment.
        if (!claimConfiguration())
            giveWayToConfiguration();
        requireDirect3D();
        return true;
    case ChangePassword:
        return true;
    case Screensaver:
    case Preview:
    case Test:
        break;
    }
    if (createWindows())
        return true;
    initFailed = true;
    return false;
}
