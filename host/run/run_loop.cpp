// The preview and full-screen runs: messages first, and whenever the queue is
// empty, the next frame.
#include "host/device/direct3d_loader.h"
#include "host/run/desktop_watch.h"
#include "host/run/device_setup.h"
#include "host/run/frame_timing.h"
#include "host/run/music.h"
#include "scene/frame_hook.h"
#include "settings/store/saver_settings.h"
#include "shell/saver/saver.h"
#include "shell/saver/saver_windows.h"
#include "shell/saver/window_names.h"

#include <mmsystem.h>


namespace {

// Whatever ends the message loop (its quit message or an exception), the lock
// goes, Direct3D is unloaded and the music stops, after the windows are gone.
// Direct3D stays loaded until no more messages are taken: its window hooks can
// outlive the device, and a hook called after the library was freed would
// crash the run at its very end.
class RunCleanup {
public:
    explicit RunCleanup(CRITICAL_SECTION& lock) : lock_(lock) { InitializeCriticalSection(&lock_); }
    ~RunCleanup()
    {
        DeleteCriticalSection(&lock_);
        unloadDirect3D();
        if (musicEnabled)
            stopMusic();
    }
    RunCleanup(const RunCleanup&) = delete;
    RunCleanup& operator=(const RunCleanup&) = delete;

private:
    CRITICAL_SECTION& lock_;
};

// The full-screen device and its scene; on failure the window goes, the
// cursor comes back, the user is told why and the run shows no scene.
bool setUpDevice(VSaver& saver)
{
    frameHook().deviceSetupBegins();
    const DeviceOutcome outcome = saver.createDevice();
    if (outcome != DeviceOutcome::Ready) {
        ShowWindow(saver.mainWindow, SW_HIDE);
        ShowCursor(TRUE);
        if (outcome == DeviceOutcome::NeedsPixelShader2)
            endForMissingPixelShader2();
        if (const char* text = deviceErrorMessage(errorCode))
            MessageBoxA(saver.mainWindow, text, errorBoxTitle, MB_OK);
        saver.sceneEnabled = false;
        return false;
    }
    saver.setSceneProjection(static_cast<WORD>(saver.displayWidth), static_cast<WORD>(saver.displayHeight));
    watchDesktopSize(saver.mainWindow);
    return true;
}

} // namespace

int VSaver::runLoop()
{
    if (sceneEnabled && !setUpDevice(*this))
        return 0;

    if (mode == Screensaver)
        SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, TRUE, nullptr, 0);

    // The stored sense is inverted: 0 means play. The music starts once the
    // first frame is on the screen: making its files and loading its library
    // are not on the way to the first picture.
    musicEnabled = false;
    bool musicPending =
        (mode == Screensaver || mode == Test) && readSetting(musicOffSetting) == 0;

    RunCleanup cleanup(frameLock);
    if (mode == Preview) {
        pumpMessagesUntilQuit();
        return 0;
    }

    // Only the rendering pass is timed; dispatching messages between frames is not.
    DWORD lastFrame = tickMilliseconds;
    MSG message = {};
    while (message.message != WM_QUIT) {
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
            continue;
        }
        const DWORD start = timeGetTime();
        const double factor = frameFactor(lastFrame);
        if (sceneEnabled) {
            EnterCriticalSection(&frameLock);
            frameHook().produceFrame(*this, factor);
            LeaveCriticalSection(&frameLock);
        }
        lastFrame = timeGetTime() - start;
        if (musicPending) {
            // A stored volume outside its range is held at the nearer end, so -5 is silent.
            musicPending = false;
            musicEnabled = startMusic(readSettingInRange(volumeSetting));
        }
    }
    return 0;
}
