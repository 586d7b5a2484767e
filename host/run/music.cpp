#include "music.h"

#include "leftover_files.h"
#include "resource_bytes.h"
#include "temporary_file.h"

#include <windows.h>

bool musicEnabled = false;

namespace {

TemporaryFile audioLibraryFile;
TemporaryFile musicFile;
HMODULE audioLibrary = nullptr;
DWORD savedVolume = 0;

BOOL(WINAPI* bassInit)(int device, DWORD freq, DWORD flags, HWND window, const GUID* classId);
DWORD(WINAPI* bassGetVolume)();
BOOL(WINAPI* bassSetVolume)(DWORD volume);
DWORD(WINAPI* bassMusicLoad)(BOOL memory, const void* file, DWORD offset, DWORD length, DWORD flags, DWORD freq);
BOOL(WINAPI* bassChannelPlay)(DWORD handle, BOOL restart);
BOOL(WINAPI* bassStop)();
BOOL(WINAPI* bassFree)();

// The path is given as UTF-16, so a temporary directory under a user name in
// any script can be read.
constexpr DWORD musicLoop = 0x4, musicRamp = 0x400, unicodeName = 0x80000000;

// Writes the RCDATA resource `name` of the program to a new temporary file,
// once what earlier runs left of it is gone.
bool extractResource(const char* name, const wchar_t* prefix, const wchar_t* extension, TemporaryFile& file)
{
    const ResourceBytes bytes = findResourceBytes(nullptr, name, rcdataType());
    if (!bytes.data || bytes.size == 0)
        return false;
    removeLeftoverFiles(prefix, extension, bytes.data, bytes.size);
    return writeTemporaryFile(prefix, extension, bytes.data, bytes.size, file);
}

template <typename Function>
bool bind(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(audioLibrary, name)));
    return function != nullptr;
}

// Unloads the library and removes whichever of the two files were made.
void releaseMusicFiles()
{
    if (audioLibrary) {
        FreeLibrary(audioLibrary);
        audioLibrary = nullptr;
    }
    removeTemporaryFile(audioLibraryFile);
    removeTemporaryFile(musicFile);
}

} // namespace

// A library that lacks one of the functions is treated as one that does not
// load: calling through a missing binding would crash the run.
bool extractAudioLibrary()
{
    if (!extractResource("BASS_DLL", L"bas", L".tmp", audioLibraryFile))
        return false;
    audioLibrary = LoadLibraryW(audioLibraryFile.path);
    return audioLibrary && bind(bassInit, "BASS_Init") && bind(bassGetVolume, "BASS_GetVolume") &&
           bind(bassSetVolume, "BASS_SetVolume") && bind(bassMusicLoad, "BASS_MusicLoad") &&
           bind(bassChannelPlay, "BASS_ChannelPlay") && bind(bassStop, "BASS_Stop") && bind(bassFree, "BASS_Free");
}

bool extractMusicFile() { return extractResource("MUSIC_FILE", L"mus", L".xm", musicFile); }

bool startMusic(int volume)
{
    if (!extractAudioLibrary() || !extractMusicFile()) {
        releaseMusicFiles();
        return false;
    }
    bassInit(-1, 44100, 0, nullptr, nullptr);
    savedVolume = bassGetVolume();
    bassSetVolume(DWORD(volume));
    const DWORD music = bassMusicLoad(FALSE, musicFile.path, 0, 0, musicLoop | musicRamp | unicodeName, 0);
    bassChannelPlay(music, FALSE);
    return true;
}

void stopMusic()
{
    bassSetVolume(savedVolume);
    bassStop();
    bassFree();
    releaseMusicFiles();
}
