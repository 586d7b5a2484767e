// Noticing that the desktop took another size during a full-screen run.
#pragma once

#include <windows.h>

// The timer's number, on the window given to watchDesktopSize.
constexpr UINT_PTR desktopWatchTimer = 0x51D;

// Notes the desktop's size as the run's (its own switch to a chosen
// resolution is done by then) and checks it again on a timer of `window`:
// not every display tells its programs when it is resized from outside.
void watchDesktopSize(HWND window);
// True once the desktop's size is no longer the one noted.
bool desktopSizeChanged();
