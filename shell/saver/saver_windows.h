// The window classes of the saver windows and the messages that every saver
// window handles alike in both programs.
#pragma once

#include <windows.h>

// Registers a saver window class (the result is not examined: a failed
// registration shows as a failed window creation).
void registerSaverClass(HINSTANCE instance, const char* className);

// Handles WM_DESTROY, WM_PAINT (with the preview picture `previewBitmapId` in
// preview mode), WM_CLOSE and WM_SYSCOMMAND. Returns false for other messages.
bool handleCommonWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                               int previewBitmapId, LRESULT& result);

// Message loop until WM_QUIT.
void pumpMessagesUntilQuit();
