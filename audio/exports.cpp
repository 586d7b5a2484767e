// The library's exported functions, bound by name by the programs that load
// it. None lets an exception out: a failure is the call's result.
#include "audio/audio_exports.h"
#include "audio/audio_library.h"
#include "audio/module_file.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#define AUDIO_EXPORT extern "C" __declspec(dllexport)

namespace {

// An ANSI path (the system's code page) as UTF-16; empty when it is not one.
std::wstring widePath(const char* path)
{
    const int length = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    if (length <= 1)
        return std::wstring();
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), length);
    wide.resize(size_t(length - 1));
    return wide;
}

template <typename Call, typename Result>
Result guarded(Call call, Result failure)
{
    try {
        return call();
    } catch (...) {
        return failure;
    }
}

} // namespace

AUDIO_EXPORT BOOL WINAPI BASS_Init(int device, DWORD freq, DWORD, HWND, const GUID*)
{
    return guarded([&] { return audioLibrary().init(device, freq) ? TRUE : FALSE; }, FALSE);
}

AUDIO_EXPORT DWORD WINAPI BASS_GetVolume()
{
    return guarded([] { return DWORD(audioLibrary().volume()); }, kNoVolume);
}

AUDIO_EXPORT BOOL WINAPI BASS_SetVolume(DWORD volume)
{
    return guarded([&] { return audioLibrary().setVolume(volume) ? TRUE : FALSE; }, FALSE);
}

// From memory, `file` points at the module's image and `length` bytes of it
// after `offset` are read; from a file, `file` is its path (UTF-16 with
// kMusicUnicode, else ANSI) and a length of 0 means up to the file's end. The rate
// is the device's in any case.
AUDIO_EXPORT DWORD WINAPI BASS_MusicLoad(BOOL memory, const void* file, DWORD offset, DWORD length, DWORD flags,
                                         DWORD /*freq*/)
{
    return guarded(
        [&]() -> DWORD {
            if (!file)
                return 0;
            if (memory) {
                if (length == 0)
                    return 0;
                return audioLibrary().load(static_cast<const char*>(file) + offset, length, flags);
            }
            const std::wstring path = (flags & kMusicUnicode) ? std::wstring(static_cast<const wchar_t*>(file))
                                                         : widePath(static_cast<const char*>(file));
            std::vector<uint8_t> bytes;
            if (path.empty() || !readModuleFile(path.c_str(), offset, length, bytes))
                return 0;
            return audioLibrary().load(bytes.data(), bytes.size(), flags);
        },
        DWORD(0));
}

AUDIO_EXPORT BOOL WINAPI BASS_ChannelPlay(DWORD handle, BOOL restart)
{
    return guarded([&] { return audioLibrary().play(handle, restart != FALSE) ? TRUE : FALSE; }, FALSE);
}

AUDIO_EXPORT BOOL WINAPI BASS_Stop()
{
    return guarded([] { return audioLibrary().stop() ? TRUE : FALSE; }, FALSE);
}

AUDIO_EXPORT BOOL WINAPI BASS_Free()
{
    return guarded([] { return audioLibrary().free() ? TRUE : FALSE; }, FALSE);
}
