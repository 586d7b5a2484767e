#include "launcher/launch_renderer.h"

#include <cstdio>
#include <cstring>

namespace {

const char rendererFileName[] = "Quillmere.exe";

} // namespace

bool formRendererCommand(const char* systemDirectory, RendererCommand& command)
{
    const std::size_t length = std::strlen(systemDirectory);
    if (length == 0)
        return false;
    const char* separator = systemDirectory[length - 1] == '\\' ? "" : "\\";
    const int pathLength = std::snprintf(command.application, sizeof command.application, "%s%s%s",
                                         systemDirectory, separator, rendererFileName);
    if (pathLength < 0 || static_cast<std::size_t>(pathLength) >= sizeof command.application) {
        command.application[0] = '\0';
        return false;
    }
    // Always fits: the buffer is the path's limit plus the quotes and " /s".
    std::snprintf(command.commandLine, sizeof command.commandLine, "\"%s\" /s", command.application);
    return true;
}

void launchRenderer()
{
    char directory[MAX_PATH];
    const UINT length = GetSystemDirectoryA(directory, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    RendererCommand command;
    if (!formRendererCommand(directory, command))
        return;

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(command.application, command.commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return;
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
}
