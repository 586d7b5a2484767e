#include "parent_window.h"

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
