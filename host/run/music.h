// Background music of a full-screen run. The audio library and the module it
// plays are resources of the program ("BASS_DLL", "MUSIC_FILE"): written to
// temporary files for the run, and removed at its end. Music never ends a run:
// when it cannot be prepared, the run goes on in silence.
#pragma once

// True when the run loop started the music and must stop it at the end.
extern bool musicEnabled;

// Write the library to a temporary file, load it and bind its functions;
// false when any of it fails.
bool extractAudioLibrary();
// Write the module to a temporary file ending in ".xm"; false on failure.
bool extractMusicFile();

// Prepares both and plays the module looped at `volume` (0-100), the library's
// previous volume kept. False when the files or the library could not be
// prepared: then nothing is left of them. The library's own failures leave
// the run silent.
bool startMusic(int volume);
// Restores the library's volume, stops and frees it, and removes both files.
void stopMusic();
