// Ending a run: input or a lost device stops it, shutdown takes everything down
// in a fixed order and lets the run loop end.
#include "direct3d_loader.h"
#include "saver.h"

void VSaver::stop()
{
    if (mode == Screensaver || mode == Test)
        shutdown();
}

void VSaver::shutdown()
{
    ShowCursor(TRUE);
    sceneEnabled = false;
    if (mode == Screensaver)
        SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, FALSE, nullptr, 0);

    if (d3d9Module) {
        FreeLibrary(d3d9Module);
        d3d9Module = nullptr;
    }

    ShowWindow(mainWindow, SW_HIDE);
    Sleep(250);
    DestroyWindow(mainWindow);
    windowProcEnabled = false;
    PostQuitMessage(0);
}
