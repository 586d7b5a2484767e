// Direct3D 9 is loaded at run time, which doubles as the test whether it is
// installed at all.
#pragma once

#include <windows.h>

struct IDirect3D9;
using Direct3DCreate9Function = IDirect3D9*(WINAPI*)(UINT sdkVersion);

extern HMODULE d3d9Module;
extern Direct3DCreate9Function createDirect3D;

// Why device setup failed: the value of `errorCode`.
enum DeviceError {
    NoDeviceError = 0,
    DeviceCreationFailed = 1,
    SceneAssemblyFailed = 2,
    Direct3DUnusable = 4, // no Direct3D object, or no Pixel Shader 2.0
};
extern int errorCode;

// Loads d3d9.dll from the system directory (never from the program's or the
// current directory) and binds Direct3DCreate9. False when the library cannot
// be loaded.
bool loadDirect3D();

// Frees the library loaded by loadDirect3D (if any) and forgets its entry point.
void unloadDirect3D();
