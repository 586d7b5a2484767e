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

// Starts making the Direct3D object with createDirect3D on a thread of its
// own. Making it is most of the time a device takes to set up (the driver
// starts inside it), and the full-screen run has its windows to create
// meanwhile. Does nothing without an entry point or when no thread can start.
void startMakingDirect3D();

// The Direct3D object: the one started ahead (waiting for it to be made), or
// one made now by createDirect3D. Null when there is none; the caller owns it.
IDirect3D9* takeDirect3D();

// Frees the library loaded by loadDirect3D (if any) and forgets its entry
// point; an object started ahead and never taken is released first.
void unloadDirect3D();
