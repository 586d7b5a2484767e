#include "host/run/music.h"

#include "assets/resource_ids.h"
#include "audio/audio_exports.h"
#include "d3dx/resource_bytes.h"
#include "host/run/leftover_files.h"
#include "host/run/temporary_file.h"

#include <windows.h>

bool musicEnabled = false;

namespace {

TemporaryFile audioLibraryFile;
TemporaryFile musicFile;
HMODULE audioLibrary = nullptr;
DWORD savedVolume = 0;

decltype(&BASS_Init) bassInit;
decltype(&BASS_GetVolume) bassGetVolume;
decltype(&BASS_SetVolume) bassSetVolume;
decltype(&BASS_MusicLoad) bassMusicLoad;
decltype(&BASS_ChannelPlay) bassChannelPlay;
decltype(&BASS_Stop) bassStop;
decltype(&BASS_Free) bassFree;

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

// Binds `pointer` to the export declared as `function`, by that declaration's
// name; a pointer of another type does not compile.
#define BIND_EXPORT(pointer, function) bind<decltype(&function)>(pointer, #function)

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
    if (!extractResource(RESOURCE_NAME(AUDIO_LIBRARY_RESOURCE), L"bas", L".tmp", audioLibraryFile))
        return false;
    audioLibrary = LoadLibraryW(audioLibraryFile.path);
    return audioLibrary && BIND_EXPORT(bassInit, BASS_Init) && BIND_EXPORT(bassGetVolume, BASS_GetVolume) &&
           BIND_EXPORT(bassSetVolume, BASS_SetVolume) && BIND_EXPORT(bassMusicLoad, BASS_MusicLoad) &&
           BIND_EXPORT(bassChannelPlay, BASS_ChannelPlay) && BIND_EXPORT(bassStop, BASS_Stop) &&
           BIND_EXPORT(bassFree, BASS_Free);
}

bool extractMusicFile() { return extractResource(RESOURCE_NAME(MUSIC_RESOURCE), L"mus", L".xm", musicFile); }

bool startMusic(int volume)
{
    if (!extractAudioLibrary() || !extractMusicFile()) {
        releaseMusicFiles();
        return false;
    }
    bassInit(-1, 44100, 0, nullptr, nullptr);
    savedVolume = bassGetVolume();
    bassSetVolume(DWORD(volume));
    // The path is given as UTF-16, so a temporary directory under a user name
    // in any script can be read.
    const DWORD music = bassMusicLoad(FALSE, musicFile.path, 0, 0, kMusicLoop | kMusicRamp | kMusicUnicode, 0);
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
