// Building the scene once the device exists.
#pragma once

#include <windows.h>

// The "Details" setting as a detail level 1 (low) to 3 (high).
int detailLevelSetting();

// The anisotropy of the scene's samplers: the device's maximum at high detail,
// a half at medium and a quarter at low detail, never below 1.
DWORD anisotropyForDetail(DWORD maxAnisotropy, int detailLevel);

// Starts reading the loading picture and the planet's normal map, the pictures
// that are dearest to decode, on the second core while the device is created.
void startReadingScenePictures(HMODULE module);
