// The configuration dialog's working values: read from the settings when it
// opens, kept by OK. Before the dialog first opens they hold the settings'
// defaults.
#pragma once

#include <windows.h>

extern int dialogDetail;   // the detail slider's position
extern int dialogVolume;   // the volume slider's position
extern int dialogMusicOff; // what OK stores as "PlayMusic": 0 = music plays

// Fills the dialog from the settings when it opens, places it and sets its picture.
void initConfigDialog(HWND dialog, HINSTANCE instance);
