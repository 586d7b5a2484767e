#include "shell/saver/full_screen_run.h"

#include "shell/saver/lifetime_claim.h"
#include "shell/saver/process_end.h"
#include "shell/saver/window_names.h"

#include <windows.h>

namespace {

const char runMutexName[] = "Local\\Quillmere Screensaver full-screen run";

HWND findFullScreenWindow()
{
    return FindWindowA(fullScreenWindowClass, fullScreenWindowTitle);
}

} // namespace

bool fullScreenRunUnderway()
{
    return findFullScreenWindow() || claimHeld(runMutexName);
}

void giveWayToFullScreenRun()
{
    if (HWND running = findFullScreenWindow())
        bringForward(running);
    endProcess();
}

bool claimFullScreenRun()
{
    return claimForLifetime(runMutexName);
}
