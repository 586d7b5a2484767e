#include "music.h"

bool musicEnabled = false;

void startMusic(int) {}

void stopMusic() {}
