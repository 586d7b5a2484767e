#include "host/device/direct3d_loader.h"

#include <d3d9.h>

#include <cstring>
#include <future>

HMODULE d3d9Module = nullptr;
Direct3DCreate9Function createDirect3D = nullptr;
int errorCode = NoDeviceError;

namespace {

std::future<IDirect3D9*> madeAhead;

} // namespace

bool loadDirect3D()
{
    static const char fileName[] = "\\d3d9.dll";
    char path[MAX_PATH];
    const UINT length = GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0 || length + sizeof fileName > MAX_PATH)
        return false;
    std::memcpy(path + length, fileName, sizeof fileName);

    d3d9Module = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!d3d9Module)
        return false;
    createDirect3D = reinterpret_cast<Direct3DCreate9Function>(
        reinterpret_cast<void*>(GetProcAddress(d3d9Module, "Direct3DCreate9")));
    return true;
}

void startMakingDirect3D()
{
    if (!createDirect3D || madeAhead.valid())
        return;
    try {
        madeAhead = std::async(std::launch::async, createDirect3D, D3D_SDK_VERSION);
    } catch (...) {
        // No thread: the object is made when it is taken.
    }
}

IDirect3D9* takeDirect3D()
{
    if (madeAhead.valid())
        return madeAhead.get();
    return createDirect3D ? createDirect3D(D3D_SDK_VERSION) : nullptr;
}

void unloadDirect3D()
{
    if (madeAhead.valid()) {
        if (IDirect3D9* unused = madeAhead.get())
            unused->Release();
    }
    if (d3d9Module)
        FreeLibrary(d3d9Module);
    d3d9Module = nullptr;
    createDirect3D = nullptr;
}
