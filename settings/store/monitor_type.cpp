#include "settings/store/monitor_type.h"

#include "settings/store/saver_settings.h"

#include <cmath>
#include <windows.h>

MonitorType classifyMonitorSize(int widthMm, int heightMm)
{
    // Every step is rounded to single precision; a ratio that is not a number
    // (0 / 0) or infinite (x / 0) fails every comparison and gives the 5:4 code.
    const float ratio = static_cast<float>(static_cast<double>(widthMm) / heightMm);
    const float to4x3 = std::fabs(static_cast<float>(ratio - 4.0f / 3.0f));
    const float to16x9 = std::fabs(static_cast<float>(ratio - 16.0f / 9.0f));
    const float to16x10 = std::fabs(static_cast<float>(ratio - 1.6f));

    if (to4x3 > to16x9 && to16x10 > to16x9)
        return MonitorType16x9;
    if (to16x10 < to4x3 && to16x10 < to16x9)
        return MonitorType16x10;
    if (to4x3 < to16x10 && to4x3 < to16x9)
        return MonitorType4x3;
    return MonitorType5x4;
}

void detectMonitorType()
{
    HWND desktop = GetDesktopWindow();
    HDC dc = GetDC(desktop);
    const int widthMm = GetDeviceCaps(dc, HORZSIZE);
    const int heightMm = GetDeviceCaps(dc, VERTSIZE);
    ReleaseDC(desktop, dc);
    writeSetting(monitorTypeSetting, classifyMonitorSize(widthMm, heightMm));
}
