// What the renderer's windows do with input: any key, a click, a suspend
// request, the end of the session, the desktop changing size or (when asked
// for) moving the mouse ends the full-screen run.
#include "assets/resource_ids.h"
#include "host/device/direct3d_loader.h"
#include "host/run/desktop_watch.h"
#include "host/run/music.h"
#include "shell/saver/saver.h"
#include "shell/saver/saver_windows.h"

#include <windowsx.h>

namespace {

int lastMouseX = -1;
int lastMouseY = -1;

// Asks the full-screen run to take the foreground once the message queue gets
// to it: posted when its window is made and whenever another program becomes
// active, so that keys reach the run and not a window that came up over it.
constexpr UINT takeForegroundMessage = WM_APP + 1;

bool foregroundIsAnotherProgram()
{
    DWORD process = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &process);
    return process != GetCurrentProcessId();
}

// The sixth move to a new position ends the run; a move to where the mouse
// already was is no move.
void mouseMoved(VSaver& saver, int x, int y)
{
    if (x == lastMouseX && y == lastMouseY)
        return;
    lastMouseX = x;
    lastMouseY = y;
    if (++saver.mouseMoveCount > 5)
        saver.stop();
}

// Once WM_ENDSESSION's handling returns the system may end the process at any
// moment, and the run loop would not get to its clean-up: the run ends here,
// its music and the music's files included.
void sessionEnds(VSaver& saver)
{
    saver.stop();
    if (musicEnabled) {
        musicEnabled = false;
        stopMusic();
    }
}

} // namespace

LRESULT VSaver::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result;
    if (handleCommonWindowMessage(window, message, wParam, lParam, PREVIEW_BITMAP_RENDERER, result))
        return result;

    switch (message) {
    case WM_CREATE:
        if (mode == Screensaver)
            PostMessageA(window, takeForegroundMessage, 0, 0);
        return 0;
    case WM_ACTIVATEAPP:
        if (mode == Screensaver && !wParam)
            PostMessageA(window, takeForegroundMessage, 0, 0);
        return 0;
    case takeForegroundMessage:
        // Our own message boxes may stay in front; another program's window may not.
        if (sceneEnabled && mainWindow && foregroundIsAnotherProgram()) {
            SetForegroundWindow(mainWindow);
            SetFocus(mainWindow);
        }
        return 0;
    case WM_SETCURSOR:
        if (mode != Screensaver)
            return 0;
        SetCursor(nullptr);
        return 1;
    case WM_KEYDOWN:
        if (mode != Test)
            stop();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        stop();
        return 0;
    case WM_MOUSEMOVE:
        if (mode == Screensaver && errorCode != Direct3DUnusable && exitOnMouse)
            mouseMoved(*this, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_ENDSESSION:
        if (wParam)
            sessionEnds(*this);
        return 0;
    case WM_DISPLAYCHANGE:
    case WM_TIMER:
        // The desktop took another size under the run (the display settings,
        // another program, a monitor that came or went): the device and the
        // windows keep the old one, and the rest of the desktop would show or
        // the picture be cut off. The run ends, as on a lost device.
        if ((message == WM_DISPLAYCHANGE || wParam == desktopWatchTimer) && mode == Screensaver &&
            sceneEnabled && desktopSizeChanged())
            stop();
        return 0;
    case WM_POWERBROADCAST:
        if (wParam == PBT_APMSUSPEND)
            stop();
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
