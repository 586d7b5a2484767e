// Reading a texture's picture ahead of its use. Decoding a large JPEG is the
// dearest step of loading it; started early on a thread of its own, it runs on
// the second core while the caller creates its device and draws its loading
// screen, and the later D3DXCreateTextureFromResourceExA of the same resource
// takes the decoded picture instead of decoding it again.
#pragma once

#include <windows.h>

// Starts decoding the picture in RCDATA resource `resource` of `module` (null:
// the program's own). A resource that cannot be found is left to the texture
// creation to report.
void prefetchTextureResource(HMODULE module, const char* resource);
