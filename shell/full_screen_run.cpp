#include "full_screen_run.h"

#include "process_end.h"

#include <windows.h>

namespace {

const char runMutexName[] = "Local\\Quillmere Screensaver full-screen run";

HWND findFullScreenWindow()
{
    return FindWindowA("VSaverClass", "Quillmere Screensaver");
}

} // namespace

bool fullScreenRunUnderway()
{
    if (findFullScreenWindow())
        return true;
    HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, runMutexName);
    if (!mutex)
        return false;
    CloseHandle(mutex);
    return true;
}

void giveWayToFullScreenRun()
{
    if (HWND running = findFullScreenWindow())
        bringForward(running);
    endProcess();
}

bool claimFullScreenRun()
{
    // Kept open until the process ends, which releases the claim even when the
    // run does not end normally.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, runMutexName);
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    return true;
}
