#include "host/run/leftover_files.h"

#include "host/run/temporary_file.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Opened without sharing: the open fails for a file that any process has
// open (a run that is using it), and nobody else can open it until it is
// closed here, marked for deletion when it proved to be ours.
void removeIfLeftover(const std::wstring& path, const void* data, DWORD size)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | DELETE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER length = {};
    if (GetFileSizeEx(file, &length) && length.QuadPart > 0 && length.QuadPart <= size) {
        std::vector<char> content(size_t(length.QuadPart));
        DWORD read = 0;
        if (ReadFile(file, content.data(), DWORD(content.size()), &read, nullptr) && read == content.size() &&
            std::memcmp(content.data(), data, content.size()) == 0) {
            FILE_DISPOSITION_INFO disposition = {TRUE};
            SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
        }
    }
    CloseHandle(file);
}

} // namespace

void removeLeftoverFiles(const wchar_t* prefix, const wchar_t* extension, const void* data, DWORD size)
{
    wchar_t directory[MAX_PATH];
    if (!temporaryDirectory(directory))
        return;
    const std::wstring pattern = std::wstring(directory) + prefix + L"*" + extension;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && isTemporaryFileName(found.cFileName, prefix, extension))
            removeIfLeftover(std::wstring(directory) + found.cFileName, data, size);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}
