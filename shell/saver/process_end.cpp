#include "shell/saver/process_end.h"

void endProcess()
{
    TerminateProcess(GetCurrentProcess(), 0);
    ExitProcess(0); // not reached: TerminateProcess on ourselves does not return
}

void bringForward(HWND window)
{
    SetForegroundWindow(window);
    ShowWindow(window, SW_SHOWDEFAULT);
    SetFocus(window);
}
