// Quillmere.scr's windows: the preview child or the test window. A full-screen
// run opens none here; the renderer opens its own.
#include "shell/saver/saver.h"
#include "shell/saver/saver_windows.h"

bool VSaver::createWindows()
{
    windowProcEnabled = true;
    switch (mode) {
    case Preview:
        return createPreviewWindow();
    case Test:
        return createTestWindow();
    case Screensaver:
        return true; // the renderer opens the full-screen windows
    default:
        return mainWindow != nullptr;
    }
}
