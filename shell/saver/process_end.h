// Ending the process the way both programs do after a run, and bringing an
// already open window of ours to the front.
#pragma once

#include <windows.h>

[[noreturn]] void endProcess();
void bringForward(HWND window);
