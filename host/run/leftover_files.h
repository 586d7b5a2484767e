// Files that an earlier run left in the temporary directory because it could
// not end as it should (killed, or its session or display gone), removed by
// the next run. Only files that are surely ours go: the exact name this
// program makes, content that is (the start of) what it writes there, and no
// process holding the file open.
#pragma once

#include <windows.h>

// Removes every such file "<prefix><8 hex digits><extension>" whose content
// is a non-empty leading part of the `size` bytes of `data`.
void removeLeftoverFiles(const wchar_t* prefix, const wchar_t* extension, const void* data, DWORD size);
