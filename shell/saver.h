// The saver object: the one application object of each program, owning
// everything a run needs. Static window and dialog procedures reach it
// through `currentSaver`.
#pragma once

#include "display_list.h"
#include "saver_mode.h"

#include <windows.h>

class VSaver {
public:
    VSaver();
    // Virtual operations, in this order.
    virtual ~VSaver();
    virtual INT_PTR configDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR showConfigDialog();
    virtual void reserved(DWORD, DWORD);
    virtual LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // False only when no window could be created.
    bool initialize(HINSTANCE instance);
    // The mode's work; returns 0.
    int run();

    // Reads the switch of a command line (program name first); sets `parentWindow`.
    // /c and /t end the process when a configuration window is already open.
    SaverMode parseCommandLine(const char* commandLine);
    void chooseLanguage();
    void enumerateMonitors();
    bool createWindows();

    // The run loop of the preview and full-screen runs, and how they end.
    int runLoop();
    void stop();
    void shutdown();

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

private:
    bool createPreviewWindow();
    bool createTestWindow();
    bool createFullScreenWindows();
};

extern VSaver* currentSaver;
// "ExitOnMouse" != 0, for the window procedure.
extern bool exitOnMouse;
// The same as `russianUi`, for code without the saver object at hand.
extern bool russianUiGlobal;
// While false, no window message reaches the saver.
extern bool windowProcEnabled;

// The window procedure registered with every saver window class.
LRESULT CALLBACK windowProcThunk(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
