#include "shell/saver/parent_window.h"

namespace {

constexpr UINT parentCheckMs = 250;
HWND watchedParent = nullptr;
UINT_PTR parentTimer = 0;

void CALLBACK checkParentWindow(HWND, UINT, UINT_PTR, DWORD)
{
    if (IsWindow(watchedParent))
        return;
    stopWatchingParentWindow();
    PostQuitMessage(0);
}

} // namespace

HWND usableParentWindow(DWORD number)
{
    HWND window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(number));
    HWND desktop = GetDesktopWindow();
    if (number == 0 || !IsWindow(window) || window == desktop)
        return nullptr;
    if (!(GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE))
        return nullptr;
    // Message-only windows and their children belong to no desktop.
    if (GetAncestor(GetAncestor(window, GA_ROOT), GA_PARENT) != desktop)
        return nullptr;
    return window;
}

void watchParentWindow(HWND parent)
{
    stopWatchingParentWindow();
    watchedParent = parent;
    parentTimer = SetTimer(nullptr, 0, parentCheckMs, checkParentWindow);
}

void stopWatchingParentWindow()
{
    if (parentTimer)
        KillTimer(nullptr, parentTimer);
    parentTimer = 0;
    watchedParent = nullptr;
}
