// The audio library's exported functions: declared once here for the library
// that defines them and for the programs that load it and bind them by name
// (the names are exported undecorated). Results and flags are the same on
// both sides.
#pragma once

#include <windows.h>

// Flags of BASS_MusicLoad.
constexpr DWORD kMusicLoop = 0x4;           // start again at the end
constexpr DWORD kMusicRamp = 0x400;         // ramp the volume so notes start and stop without clicks
constexpr DWORD kMusicUnicode = 0x80000000;  // the path is UTF-16, not ANSI

// BASS_GetVolume's answer before BASS_Init has succeeded.
constexpr DWORD kNoVolume = 0xFFFFFFFF;

extern "C" {

// Opens `device` (-1: the default output) at `freq` Hz; `flags`, `window`
// and `classId` are accepted and not used.
BOOL WINAPI BASS_Init(int device, DWORD freq, DWORD flags, HWND window, const GUID* classId);
// The output volume, 0-100.
DWORD WINAPI BASS_GetVolume();
BOOL WINAPI BASS_SetVolume(DWORD volume);
// A handle (never 0) for the module in memory (`memory`) or in the file
// `file`, or 0. See exports.cpp for offset and length.
DWORD WINAPI BASS_MusicLoad(BOOL memory, const void* file, DWORD offset, DWORD length, DWORD flags, DWORD freq);
BOOL WINAPI BASS_ChannelPlay(DWORD handle, BOOL restart);
BOOL WINAPI BASS_Stop();
BOOL WINAPI BASS_Free();

}
