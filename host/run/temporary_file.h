// Files of our own in the temporary directory, named "<prefix><8 hex digits>
// <extension>": each created new under a name nobody else holds (never
// opening a file that already exists), and held open for reading while it
// exists, so that no other run takes it for one left behind.
#pragma once

#include <windows.h>

struct TemporaryFile {
    wchar_t path[MAX_PATH] = L"";
    HANDLE hold = INVALID_HANDLE_VALUE;
};

// The temporary directory, ending in a backslash; false when the system has
// none that fits in MAX_PATH.
bool temporaryDirectory(wchar_t (&directory)[MAX_PATH]);
// Whether `name` (without a directory) is one this module makes.
bool isTemporaryFileName(const wchar_t* name, const wchar_t* prefix, const wchar_t* extension);

// Makes a new file holding `size` bytes of `data`; its path and hold go to
// `file`. False when no such file could be made, written and held; then none
// is left behind.
bool writeTemporaryFile(const wchar_t* prefix, const wchar_t* extension, const void* data, DWORD size,
                        TemporaryFile& file);
// Lets go of the file and deletes it; nothing when none was made.
void removeTemporaryFile(TemporaryFile& file);
