// The preview and full-screen runs: messages first, and whenever the queue is
// empty, the next frame.
#include "saver.h"
#include "saver_windows.h"

int VSaver::runLoop()
{
    if (mode == Screensaver)
        SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, TRUE, nullptr, 0);

    if (mode == Preview) {
        pumpMessagesUntilQuit();
        return 0;
    }

    MSG message = {};
    while (message.message != WM_QUIT) {
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
            continue;
        }
        // Nothing is drawn yet: wait for the next message rather than spin.
        WaitMessage();
    }
    return 0;
}
