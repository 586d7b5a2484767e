#include "audio/module_file.h"

#include <windows.h>

bool readModuleFile(const wchar_t* path, uint32_t offset, uint32_t length, std::vector<uint8_t>& bytes)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size = {};
    bool ok = GetFileSizeEx(file, &size) && uint64_t(size.QuadPart) > offset;
    if (ok) {
        const uint64_t rest = uint64_t(size.QuadPart) - offset;
        const uint64_t wanted = length ? length : rest;
        ok = wanted <= rest && wanted <= MAXDWORD;
        LARGE_INTEGER start = {};
        start.QuadPart = offset;
        if (ok) {
            bytes.resize(size_t(wanted));
            DWORD read = 0;
            ok = SetFilePointerEx(file, start, nullptr, FILE_BEGIN) &&
                 ReadFile(file, bytes.data(), DWORD(wanted), &read, nullptr) && read == wanted;
        }
    }
    CloseHandle(file);
    return ok;
}
