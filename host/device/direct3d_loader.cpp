#include "host/device/direct3d_loader.h"

#include <cstring>

HMODULE d3d9Module = nullptr;
Direct3DCreate9Function createDirect3D = nullptr;
int errorCode = NoDeviceError;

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

void unloadDirect3D()
{
    if (d3d9Module)
        FreeLibrary(d3d9Module);
    d3d9Module = nullptr;
    createDirect3D = nullptr;
}
