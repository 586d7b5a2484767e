// The configuration dialog's working values. They outlive the dialog, so
// their starting values act as the defaults of "Details" and "Volume".
#pragma once

#include <windows.h>

extern int dialogDetail;   // the detail slider, 1 (low) to 3 (high)
extern int dialogVolume;   // the volume slider, 0 to 100
extern int dialogMusicOff; // what OK stores as "PlayMusic": 0 = music plays

// Fills the dialog from the settings when it opens, places it and sets its picture.
void initConfigDialog(HWND dialog, HINSTANCE instance);
