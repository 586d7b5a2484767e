// The program entry of both programs.
#include "settings/store/monitor_type.h"
#include "settings/store/saver_settings.h"
#include "shell/saver/full_screen_run.h"
#include "shell/saver/parent_window.h"
#include "shell/saver/process_end.h"
#include "shell/saver/saver.h"

#include <new>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    // A full-screen run is on screen or starting: bring it forward instead of
    // starting another.
    if (fullScreenRunUnderway())
        giveWayToFullScreenRun();

    if (readSetting(monitorTypeSetting) == MonitorTypeUndetected)
        detectMonitorType();

    VSaver* saver = new (std::nothrow) VSaver;
    if (!saver)
        return 0;
    if (!saver->initialize(instance)) {
        // The system hands a preview the number of its window even when that
        // window is already gone (someone flicking through its list of
        // screensavers, or closing it at once): nobody's mistake to report.
        if (saver->mode == Preview && saver->parentWindow != 0 && !usableParentWindow(saver->parentWindow))
            endProcess();
        MessageBoxA(saver->mainWindow, "Initialization failed...", "Quillmere Screensaver", MB_OK);
        return 0;
    }
    saver->run();
    if (saver->mode == Preview || saver->mode == Screensaver || saver->mode == Test)
        ShowCursor(TRUE);
    delete saver;
    endProcess();
}
