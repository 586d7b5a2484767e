// Building the scene once the device exists.
#pragma once

#include <windows.h>

// The "Details" setting as a detail level 1 (low) to 3 (high).
int detailLevelSetting();

// The anisotropy of the scene's samplers: the device's maximum at high detail,
// a half at medium and a quarter at low detail, never below 1.
DWORD anisotropyForDetail(DWORD maxAnisotropy, int detailLevel);

// Starts reading the loading picture on the second core while the device is
// created. The planet's normal map, the dearest picture to decode, follows
// once the loading picture is on screen: decoded any earlier, it takes the
// core that creating the device and drawing the first loading frame need.
void startReadingScenePictures(HMODULE module);
