// Quillmere.scr's preview (and test) window: a still picture that no input ends.
#include "saver.h"
#include "saver_windows.h"

namespace {

constexpr int previewBitmapId = 246;

} // namespace

LRESULT VSaver::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result;
    if (handleCommonWindowMessage(window, message, wParam, lParam, previewBitmapId, result))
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
