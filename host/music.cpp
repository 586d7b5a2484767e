#include "music.h"

#include "temporary_file.h"

#include <windows.h>

bool musicEnabled = false;

namespace {

char audioLibraryPath[MAX_PATH];
char musicFilePath[MAX_PATH];
HMODULE audioLibrary = nullptr;
DWORD savedVolume = 0;

BOOL(WINAPI* bassInit)(int device, DWORD freq, DWORD flags, HWND window, const GUID* classId);
DWORD(WINAPI* bassGetVolume)();
BOOL(WINAPI* bassSetVolume)(DWORD volume);
DWORD(WINAPI* bassMusicLoad)(BOOL memory, const void* file, DWORD offset, DWORD length, DWORD flags, DWORD freq);
BOOL(WINAPI* bassChannelPlay)(DWORD handle, BOOL restart);
BOOL(WINAPI* bassStop)();
BOOL(WINAPI* bassFree)();

constexpr DWORD musicLoop = 0x4, musicRamp = 0x400;

// Ends the process as a failed preparation does: what was already made for
// the music goes first, so no file of the run is left behind.
[[noreturn]] void abandonMusic()
{
    if (audioLibrary) {
        FreeLibrary(audioLibrary);
        audioLibrary = nullptr;
    }
    if (audioLibraryPath[0])
        DeleteFileA(audioLibraryPath);
    ExitProcess(0);
}

// Writes the RCDATA resource `name` of the program to a new temporary file.
void extractResource(const char* name, const char* prefix, const char* extension, char* path)
{
    HRSRC found = FindResourceA(nullptr, name, MAKEINTRESOURCEA(10));  // RT_RCDATA
    const DWORD size = found ? SizeofResource(nullptr, found) : 0;
    HGLOBAL loaded = size ? LoadResource(nullptr, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data || !writeTemporaryFile(prefix, extension, data, size, path)) {
        path[0] = '\0';
        abandonMusic();
    }
}

template <typename Function>
bool bind(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(audioLibrary, name)));
    return function != nullptr;
}

} // namespace

// A library that lacks one of the functions is treated as one that does not
// load: calling through a missing binding would crash the run.
void extractAudioLibrary()
{
    extractResource("BASS_DLL", "bas", ".tmp", audioLibraryPath);
    audioLibrary = LoadLibraryA(audioLibraryPath);
    if (!audioLibrary)
        abandonMusic();
    const bool bound = bind(bassInit, "BASS_Init") && bind(bassGetVolume, "BASS_GetVolume") &&
                       bind(bassSetVolume, "BASS_SetVolume") && bind(bassMusicLoad, "BASS_MusicLoad") &&
                       bind(bassChannelPlay, "BASS_ChannelPlay") && bind(bassStop, "BASS_Stop") &&
                       bind(bassFree, "BASS_Free");
    if (!bound)
        abandonMusic();
}

void extractMusicFile() { extractResource("MUSIC_FILE", "mus", ".xm", musicFilePath); }

void startMusic(int volume)
{
    extractAudioLibrary();
    extractMusicFile();
    bassInit(-1, 44100, 0, nullptr, nullptr);
    savedVolume = bassGetVolume();
    bassSetVolume(DWORD(volume));
    const DWORD music = bassMusicLoad(FALSE, musicFilePath, 0, 0, musicLoop | musicRamp, 0);
    bassChannelPlay(music, FALSE);
}

void stopMusic()
{
    bassSetVolume(savedVolume);
    bassStop();
    bassFree();
    if (audioLibrary) {
        FreeLibrary(audioLibrary);
        audioLibrary = nullptr;
        DeleteFileA(audioLibraryPath);
    }
    DeleteFileA(musicFilePath);
}
