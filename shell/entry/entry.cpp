// The program entry of both programs.
#include "full_screen_run.h"
#include "monitor_type.h"
#include "process_end.h"
#include "saver.h"
#include "saver_settings.h"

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
        MessageBoxA(saver->mainWindow, "Initialization failed...", "Quillmere Screensaver", MB_OK);
        return 0;
    }
    saver->run();
    if (saver->mode == Preview || saver->mode == Screensaver || saver->mode == Test)
        ShowCursor(TRUE);
    delete saver;
    endProcess();
}
