// Building the scene once the device exists.
#pragma once

#include <windows.h>

// The "Details" setting as a detail level 1 (low) to 3 (high).
int detailLevelSetting();

// The anisotropy of the scene's samplers: the device's maximum at high detail,
// a half at medium and a quarter at low detail, never below 1.
DWORD anisotropyForDetail(DWORD maxAnisotropy, int detailLevel);

// Starts reading the scene's files that are dearest to read (the loading
// picture, the two spheres' meshes and the planet's normal map) on threads of
// their own, for the device's setup to call before it waits for Direct3D:
// making the Direct3D object and the device keeps one core busy and leaves
// the other to them. The scene's loads take what was read.
void startReadingSceneFiles(HMODULE module);

// Waits for whatever was started and not taken by a load (a setup that
// failed before its scene loaded) and lets it go: no thread of it outlives
// the setup.
void stopReadingSceneFiles();
