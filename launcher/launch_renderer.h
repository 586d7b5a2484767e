// Starting the renderer from the system directory and waiting for it.
#pragma once

#include <windows.h>

// The renderer's full path and the command line it is started with. The path
// is both the application name and, quoted, the command line's program name,
// so nothing else on the search path can stand in for it.
struct RendererCommand {
    char application[MAX_PATH];
    char commandLine[MAX_PATH + 6]; // the path in quotes, then " /s"
};

// Forms the command for a renderer in `systemDirectory` (a backslash is added
// unless the directory ends in one). False, with nothing formed, when the
// directory is empty or the path does not fit in MAX_PATH characters.
bool formRendererCommand(const char* systemDirectory, RendererCommand& command);

// Starts "<system directory>\Quillmere.exe /s" and returns when it has ended.
// Returns at once, silently, when it cannot be started.
void launchRenderer();
