#include "host/run/temporary_file.h"

#include <cwchar>

namespace {

// A name that is taken is followed by the next; any other failure ends the search.
constexpr int kAttempts = 64;
constexpr size_t kUniqueDigits = 8;

HANDLE createUnique(const wchar_t* directory, const wchar_t* prefix, const wchar_t* extension, wchar_t* path)
{
    static LONG counter = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const unsigned unique = unsigned(GetTickCount() * 2654435761u) ^ (GetCurrentProcessId() << 12) ^
                                unsigned(InterlockedIncrement(&counter));
        const int length = std::swprintf(path, MAX_PATH, L"%ls%ls%08X%ls", directory, prefix, unique, extension);
        if (length < 0 || length >= MAX_PATH)
            return INVALID_HANDLE_VALUE;  // too long for a path
        // Readers are let in: the hold below is one.
        HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace

bool temporaryDirectory(wchar_t (&directory)[MAX_PATH])
{
    const DWORD length = GetTempPathW(MAX_PATH, directory);
    return length != 0 && length < MAX_PATH;
}

bool isTemporaryFileName(const wchar_t* name, const wchar_t* prefix, const wchar_t* extension)
{
    const size_t prefixLength = std::wcslen(prefix);
    if (std::wcslen(name) != prefixLength + kUniqueDigits + std::wcslen(extension) ||
        std::wcsncmp(name, prefix, prefixLength) != 0 ||
        std::wcscmp(name + prefixLength + kUniqueDigits, extension) != 0)
        return false;
    for (size_t i = prefixLength; i < prefixLength + kUniqueDigits; ++i)
        if (!std::wcschr(L"0123456789ABCDEF", name[i]))
            return false;
    return true;
}

// The hold lets others read (the loader, the audio library) but not delete,
// and it is taken before the writer lets go, so the file is never without one.
bool writeTemporaryFile(const wchar_t* prefix, const wchar_t* extension, const void* data, DWORD size,
                        TemporaryFile& file)
{
    wchar_t directory[MAX_PATH];
    if (!temporaryDirectory(directory))
        return false;
    HANDLE writer = createUnique(directory, prefix, extension, file.path);
    if (writer == INVALID_HANDLE_VALUE) {
        file.path[0] = L'\0';
        return false;
    }
    DWORD written = 0;
    const bool complete = WriteFile(writer, data, size, &written, nullptr) && written == size;
    if (complete)
        file.hold = CreateFileW(file.path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    CloseHandle(writer);
    if (file.hold == INVALID_HANDLE_VALUE) {
        removeTemporaryFile(file);
        return false;
    }
    return true;
}

void removeTemporaryFile(TemporaryFile& file)
{
    if (file.hold != INVALID_HANDLE_VALUE) {
        CloseHandle(file.hold);
        file.hold = INVALID_HANDLE_VALUE;
    }
    if (file.path[0]) {
        DeleteFileW(file.path);
        file.path[0] = L'\0';
    }
}
