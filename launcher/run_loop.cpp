// Quillmere.scr's runs: the preview's messages, or the renderer's whole run.
#include "launch_renderer.h"
#include "saver.h"
#include "saver_windows.h"

int VSaver::runLoop()
{
    if (mode == Preview)
        pumpMessagesUntilQuit();
    else if (mode == Screensaver)
        launchRenderer();
    return 0;
}
