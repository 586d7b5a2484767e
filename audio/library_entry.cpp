// The library's entry. Nothing here waits for a thread or closes the device:
// it runs under the system's loader lock, which a thread that ends needs too.
#include "audio/audio_library.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved)
{
    // A reserved pointer means the process is ending: its other threads are
    // gone already and the system takes back the rest. Otherwise the library
    // is being unloaded, which its own reference prevents while the output is
    // open, so only memory is left to give back.
    if (reason == DLL_PROCESS_DETACH && !reserved)
        destroyAudioLibrary();
    return TRUE;
}
