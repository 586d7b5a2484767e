// Reading the scene's large files ahead of their use. Decoding a large JPEG
// or parsing a large mesh is the dearest step of loading it; started early on
// a thread of its own, it runs on the second core while the caller waits for
// its device or for the device to draw, and the later
// D3DXCreateTextureFromResourceExA or D3DXLoadMeshFromXResource of the same
// resource takes what was read instead of reading it again.
#pragma once

#include <windows.h>

// Starts decoding the picture in RCDATA resource `resource` of `module` (null:
// the program's own). A resource that cannot be found is left to the texture
// creation to report.
void prefetchTextureResource(HMODULE module, const char* resource);

// Starts reading the .x file in RCDATA resource `resource` of `module`. A
// resource that cannot be found is left to the mesh's load to report.
void prefetchMeshResource(HMODULE module, const char* resource);

// Waits for every prefetch that no load has taken and lets it go, so that no
// thread of them outlives the loading that started it.
void dropResourcePrefetches();
