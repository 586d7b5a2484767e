// The window that the system names on the command line for a saver window to
// live in.
#pragma once

#include <windows.h>

// The window with that number when a saver window can live inside it: a window
// of this desktop that is shown itself (the dialog around it may not be shown
// yet), and not the desktop window. Null for any other number, as for none.
HWND usableParentWindow(DWORD number);
