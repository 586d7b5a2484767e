// Quillmere.scr's runs: the preview's messages, or the renderer's whole run.
#include "launcher/launch_renderer.h"
#include "shell/saver/saver.h"
#include "shell/saver/saver_windows.h"

int VSaver::runLoop()
{
    if (mode == Preview)
        pumpMessagesUntilQuit();
    else if (mode == Screensaver)
        launchRenderer();
    return 0;
}
