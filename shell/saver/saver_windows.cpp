#include "shell/saver/saver_windows.h"

#include "assets/resource_ids.h"
#include "shell/saver/parent_window.h"
#include "shell/saver/preview_picture.h"
#include "shell/saver/saver.h"
#include "shell/saver/window_names.h"

bool windowProcEnabled = false;

void registerSaverClass(HINSTANCE instance, const char* className)
{
    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProcThunk;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(SAVER_ICON));
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
}

LRESULT CALLBACK windowProcThunk(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!windowProcEnabled || !currentSaver)
        return 0;
    return currentSaver->windowProc(window, message, wParam, lParam);
}

bool handleCommonWindowMessage(HWND window, UINT message, WPARAM, LPARAM, int previewBitmapId,
                               LRESULT& result)
{
    const VSaver& saver = *currentSaver;
    result = 0;
    switch (message) {
    case WM_DESTROY:
        if (saver.mode == Preview)
            stopWatchingParentWindow();
        PostQuitMessage(0);
        return true;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (saver.mode == Preview && !saver.initFailed && !saver.sceneEnabled)
            paintPreviewPicture(window, dc, saver.instance, previewBitmapId);
        EndPaint(window, &paint);
        return true;
    }
    case WM_CLOSE:
        if (saver.mode != Screensaver)
            DestroyWindow(window);
        return true;
    case WM_SYSCOMMAND:
        // Screen-saver requests, Alt+F4, task switching: none of them act on a saver window.
        return true;
    default:
        return false;
    }
}

void pumpMessagesUntilQuit()
{
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool VSaver::createPreviewWindow()
{
    registerSaverClass(instance, previewWindowClass);
    RECT rect = {};
    // Without a usable parent the child cannot be made, as without a number.
    HWND parent = usableParentWindow(parentWindow);
    GetClientRect(parent, &rect);
    if (rect.right - rect.left >= 300)
        ShowCursor(FALSE);
    AdjustWindowRect(&rect, WS_CHILD | WS_VISIBLE, FALSE);
    mainWindow = CreateWindowExA(0, previewWindowClass, previewWindowTitle, WS_CHILD | WS_VISIBLE,
                                 rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                 parent, nullptr, instance, this);
    if (!mainWindow)
        return false;
    watchParentWindow(parent);
    return true;
}

bool VSaver::createTestWindow()
{
    registerSaverClass(instance, testWindowClass);
    const DWORD style = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT rect = {50, 50, 650, 450};
    AdjustWindowRect(&rect, style, FALSE);
    mainWindow = CreateWindowExA(0, testWindowClass, testWindowTitle, style, rect.left,
                                 rect.top, rect.right - rect.left, rect.bottom - rect.top, nullptr,
                                 nullptr, instance, this);
    return mainWindow != nullptr;
}
