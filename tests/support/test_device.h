// A real Direct3D 9 device for tests: a hidden window, a windowed HAL device
// with software vertex processing, created from the system's d3d9.dll.
#pragma once

#include <d3d9.h>
#include <windows.h>

#include <memory>

class RecordingDevice;
struct Recording;

// The system's own Direct3DCreate9, from d3d9.dll in the system directory,
// which stays loaded. Null when it cannot be had.
IDirect3D9* createSystemDirect3D(UINT sdkVersion = D3D_SDK_VERSION);

// The pixel at the centre of the device's back buffer, as 32-bit BGRX.
DWORD backBufferCentre(IDirect3DDevice9* device);

class TestDevice {
public:
    explicit TestDevice(int width = 256, int height = 256);
    ~TestDevice();
    TestDevice(const TestDevice&) = delete;
    TestDevice& operator=(const TestDevice&) = delete;

    IDirect3DDevice9* get() const { return device_; }
    IDirect3DDevice9* operator->() const { return device_; }
    explicit operator bool() const { return device_ != nullptr; }
    HWND window() const { return window_; }
    // What the device was created with, for creating or resetting one like it.
    const D3DPRESENT_PARAMETERS& presentParameters() const { return parameters_; }

    // A new recording proxy over the device; the caller owns its one reference.
    RecordingDevice* makeRecordingDevice(std::shared_ptr<Recording> recording) const;

private:
    IDirect3D9* direct3D_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    HWND window_ = nullptr;
    D3DPRESENT_PARAMETERS parameters_ = {};
};

// Wine's own d3dx9_43.dll, loaded at run time as an oracle for our D3DX subset.
// Null when it cannot be loaded.
HMODULE wineD3dx();

// A function of the oracle by name, cast to the type of `ours` (the same
// function of our own library), so a test writes
//   auto theirs = wineD3dxFunction(D3DXMatrixMultiply, "D3DXMatrixMultiply");
template <typename Function>
Function* wineD3dxFunction(Function* /*ours*/, const char* name)
{
    HMODULE module = wineD3dx();
    return module ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                  : nullptr;
}
