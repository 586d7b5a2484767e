// Background music of a full-screen run.
#pragma once

// True when the run loop started the music and must stop it at the end.
extern bool musicEnabled;

// The run's music at `volume` (0-100). The audio library that plays it is not
// part of the program yet, so for now a run is silent.
void startMusic(int volume);
void stopMusic();
