// Opening a web address, or a bare e-mail address as "mailto:", with the shell.
#pragma once

#include <cstddef>
#include <windows.h>

#include <shellapi.h>

// Forms what the shell is asked to open: "mailto:" in front when an at sign
// comes before any '%', '/' or ':'. False, with nothing formed, when the result
// would not fit in `capacity` bytes with its terminator.
bool formOpenTarget(const char* text, char* buffer, std::size_t capacity);

// The shell's open operation; tests watch the call through their own.
using ShellExecuteFunction = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);

// Asks the shell to open the address, the thread joined to a single-threaded
// COM apartment for the call; an address too long for 255 characters opens
// nothing. The outcome is not examined.
void openUrl(const char* text, ShellExecuteFunction shellExecute = ShellExecuteA);
