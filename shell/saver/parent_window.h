// The window that the system names on the command line for a saver window to
// live in, and noticing when it is gone.
#pragma once

#include <windows.h>

// The window with that number when a saver window can live inside it: a window
// of this desktop that is shown itself (the dialog around it may not be shown
// yet), and not the desktop window. Null for any other number, as for none.
HWND usableParentWindow(DWORD number);

// Checks `parent` on a timer of the calling thread and posts the quit message
// once it is no longer a window: when the program that owns it dies, nothing
// may destroy the preview window, and the run would go on for good.
void watchParentWindow(HWND parent);
// Ends the watch, if any (the preview window is being destroyed).
void stopWatchingParentWindow();
