#include "temporary_file.h"

#include <cstdio>

namespace {

// A name that is taken is followed by the next; any other failure ends the search.
constexpr int kAttempts = 64;

HANDLE createUnique(const char* directory, const char* prefix, const char* extension, char* path)
{
    static LONG counter = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const unsigned unique = unsigned(GetTickCount() * 2654435761u) ^ (GetCurrentProcessId() << 12) ^
                                unsigned(InterlockedIncrement(&counter));
        const int length = std::snprintf(path, MAX_PATH, "%s%s%08X%s", directory, prefix, unique, extension);
        if (length < 0 || length >= MAX_PATH)
            return INVALID_HANDLE_VALUE;
        HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace

bool writeTemporaryFile(const char* prefix, const char* extension, const void* data, DWORD size, char* path)
{
    char directory[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, directory);
    if (length == 0 || length >= MAX_PATH)
        return false;
    HANDLE file = createUnique(directory, prefix, extension, path);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool complete = WriteFile(file, data, size, &written, nullptr) && written == size;
    CloseHandle(file);
    if (!complete)
        DeleteFileA(path);
    return complete;
}
