// The saver object: the one application object of each program, owning
// everything a run needs. Static window and dialog procedures reach it
// through `currentSaver`.
//
// Both programs declare the same object but bring some operations of their
// own. shell/ defines what they share (run, parseCommandLine, chooseLanguage,
// the preview and test windows); each program defines its constructor,
// initialize, createWindows, windowProc and runLoop in its own folder: host/
// for Quillmere.exe (with enumerateMonitors, the full-screen windows, the
// device, stop and shutdown; the scene's operations are in scene/) and
// launcher/ for Quillmere.scr. The configuration dialog's operations come from
// settings/.
#pragma once

#include "host/device/device_state_cache.h"
#include "scene/flight/camera_drift.h"
#include "scene/flight/flight_path.h"
#include "shell/saver/display_list.h"
#include "shell/saver/saver_mode.h"

#include <d3dx9math.h>
#include <windows.h>

struct IDirect3DTexture9;
class CPlanet;
class CSky;
class CSun;
enum class DeviceOutcome;

class VSaver {
public:
    VSaver();
    // Virtual operations, in this order.
    virtual ~VSaver();
    virtual INT_PTR configDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR showConfigDialog();
    virtual void reserved(DWORD, DWORD);
    virtual LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // False only when no window could be created. Each program's own.
    bool initialize(HINSTANCE instance);
    // The mode's work; returns 0.
    int run();

    // Reads the switch of a command line (program name first); sets `parentWindow`.
    // /c and /t end the process when a configuration window (or the dialog) is
    // already open or starting.
    SaverMode parseCommandLine(const char* commandLine);
    void chooseLanguage();
    void enumerateMonitors();   // the renderer's
    bool createWindows();       // each program's own

    // The run loop of the preview and full-screen runs (each program's own), and
    // how the renderer's runs end.
    int runLoop();
    void stop();
    void shutdown();

    // The renderer's full-screen run: the device, the scene it shows, and one
    // frame of it, advanced by `dt` ticks.
    DeviceOutcome createDevice();
    bool assembleScene();
    void setSceneProjection(WORD width, WORD height);
    void setSkyProjection(WORD width, WORD height);
    void drawLoadingScreen(int step);
    void composeFrame(double dt);
    void releaseScene();

    HINSTANCE instance = nullptr;
    SaverMode mode = Screensaver;
    DWORD parentWindow = 0;
    HWND mainWindow = nullptr;
    bool russianUi = false;
    bool initFailed = false;
    DWORD mouseMoveCount = 0;
    bool sceneEnabled = false;
    bool changeResolution = false;
    int displayWidth = 0;
    int displayHeight = 0;
    MonitorEntry monitors[maxMonitorEntries] = {};
    int monitorCount = 0;

    // The renderer's run.
    DeviceStateCache stateCache;
    CRITICAL_SECTION frameLock = {};
    CFlightPath flightPath;
    CameraDrift drift;
    CSky* sky = nullptr;
    CPlanet* planet = nullptr;
    CSun* sun = nullptr;
    IDirect3DTexture9* logoTexture = nullptr;
    IDirect3DTexture9* barTexture = nullptr;
    // The camera of the current frame, as the sun reads it: the eye, the
    // target, the unit vector from the target to the eye, and an up vector
    // square to the view direction.
    D3DXVECTOR3 viewEye = {0, 0, 0};
    D3DXVECTOR3 viewTarget = {0, 0, 0};
    D3DXVECTOR3 viewBack = {0, 0, 0};
    D3DXVECTOR3 viewUp = {0, 0, 0};
    // Opacity of the black overlay that fades the scene in.
    float fadeLevel = 1.0f;
    WORD screenWidth = 0;
    WORD screenHeight = 0;
    float aspectRatio = 0.0f;

private:
    bool createPreviewWindow();
    bool createTestWindow();
    bool createFullScreenWindows(); // the renderer's
};

extern VSaver* currentSaver;
// "ExitOnMouse" != 0, for the window procedure.
extern bool exitOnMouse;
// The current saver's `russianUi`, for code without the saver object at hand.
bool russianUiGlobal();
// While false, no window message reaches the saver.
extern bool windowProcEnabled;

// The window procedure registered with every saver window class.
LRESULT CALLBACK windowProcThunk(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
