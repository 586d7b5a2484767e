// Whether the display can antialias a full-screen picture, asked of a
// short-lived Direct3D object.
#pragma once

#include <windows.h>

struct IDirect3D9;

// Makes a Direct3D object, as Direct3DCreate9 does.
using Direct3DFactory = IDirect3D9*(WINAPI*)(UINT sdkVersion);

enum class AntialiasingSupport { Unknown, Available, Unavailable };

// Available when the default adapter offers 2 or else 4 samples for a
// full-screen D16 depth buffer; Unknown when `create` is missing or makes no
// object.
AntialiasingSupport probeAntialiasing(Direct3DFactory create);
