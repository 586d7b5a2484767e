// Quillmere.scr's preview (and test) window: a still picture that no input ends.
#include "assets/resource_ids.h"
#include "shell/saver/saver.h"
#include "shell/saver/saver_windows.h"

LRESULT VSaver::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result;
    if (handleCommonWindowMessage(window, message, wParam, lParam, PREVIEW_BITMAP_LAUNCHER, result))
        return result;

    switch (message) {
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_POWERBROADCAST:
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
