#include "host/run/desktop_watch.h"

namespace {

constexpr UINT checkMs = 250;
SIZE runDesktop = {};

SIZE desktopSize()
{
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

} // namespace

void watchDesktopSize(HWND window)
{
    runDesktop = desktopSize();
    SetTimer(window, desktopWatchTimer, checkMs, nullptr);
}

bool desktopSizeChanged()
{
    const SIZE now = desktopSize();
    return runDesktop.cx != 0 && (now.cx != runDesktop.cx || now.cy != runDesktop.cy);
}
