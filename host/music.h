// Background music of a full-screen run. The audio library and the module it
// plays are resources of the program ("BASS_DLL", "MUSIC_FILE"): written to
// temporary files for the run, and removed at its end.
#pragma once

// True when the run loop started the music and must stop it at the end.
extern bool musicEnabled;

// Write the library to a temporary file, load it and bind its functions; any
// failure ends the process at once (exit code 0, no message).
void extractAudioLibrary();
// Write the module to a temporary file ending in ".xm"; failures as above.
void extractMusicFile();

// Prepares both and plays the module looped at `volume` (0-100), the library's
// previous volume kept. The library's own failures leave the run silent.
void startMusic(int volume);
// Restores the library's volume, stops and frees it, and removes both files.
void stopMusic();
