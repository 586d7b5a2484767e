// Files of our own in the temporary directory: each created new under a name
// nobody else holds (never opening a file that already exists), so nothing
// else is made or overwritten.
#pragma once

#include <windows.h>

// Creates a new file "<temporary directory><prefix><unique part><extension>"
// holding `size` bytes of `data`; its full path goes to `path` (MAX_PATH
// bytes). False when no such file could be made and written; then none is
// left behind.
bool writeTemporaryFile(const char* prefix, const char* extension, const void* data, DWORD size, char* path);
