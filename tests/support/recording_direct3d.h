// A Direct3D object proxy for tests: every call reaches the system's real
// object; device creation and multisample questions are recorded in a shared
// Recording and answer as its faults say, and each device created comes
// wrapped in a RecordingDevice that shares the Recording.
#pragma once

#include "tests/support/proxy_unknown.h"
#include "tests/support/recording.h"

#include <d3d9.h>

#include <memory>

class RecordingDevice;

class RecordingDirect3D : public ProxyUnknown<IDirect3D9> {
public:
    // Takes a reference of its own on `real`.
    RecordingDirect3D(IDirect3D9* real, std::shared_ptr<Recording> recording);
    ~RecordingDirect3D() override;

    // The device that CreateDevice last made; valid while its creator holds it.
    RecordingDevice* lastDevice = nullptr;

    STDMETHODIMP GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS9* caps) override;
    STDMETHODIMP CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT surfaceFormat,
                                            WINBOOL windowed, D3DMULTISAMPLE_TYPE multiSampleType,
                                            DWORD* qualityLevels) override;
    STDMETHODIMP CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
                              D3DPRESENT_PARAMETERS* presentationParameters, IDirect3DDevice9** device) override;

    STDMETHODIMP RegisterSoftwareDevice(void* initializeFunction) override
        { return real_->RegisterSoftwareDevice(initializeFunction); }
    STDMETHODIMP_(UINT) GetAdapterCount() override { return real_->GetAdapterCount(); }
    STDMETHODIMP GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) override
        { return real_->GetAdapterIdentifier(adapter, flags, identifier); }
    STDMETHODIMP_(UINT) GetAdapterModeCount(UINT adapter, D3DFORMAT format) override
        { return real_->GetAdapterModeCount(adapter, format); }
    STDMETHODIMP EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT modeIndex,
                                  D3DDISPLAYMODE* mode) override
        { return real_->EnumAdapterModes(adapter, format, modeIndex, mode); }
    STDMETHODIMP GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override
        { return real_->GetAdapterDisplayMode(adapter, mode); }
    STDMETHODIMP CheckDeviceType(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT displayFormat,
                                 D3DFORMAT backBufferFormat, WINBOOL windowed) override
        { return real_->CheckDeviceType(adapter, deviceType, displayFormat, backBufferFormat, windowed); }
    STDMETHODIMP CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat, DWORD usage,
                                   D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override
    {
        return real_->CheckDeviceFormat(adapter, deviceType, adapterFormat, usage, resourceType, checkFormat);
    }
    STDMETHODIMP CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                                        D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) override
    {
        return real_->CheckDepthStencilMatch(adapter, deviceType, adapterFormat, renderTargetFormat, depthStencilFormat);
    }
    STDMETHODIMP CheckDeviceFormatConversion(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT sourceFormat,
                                             D3DFORMAT targetFormat) override
        { return real_->CheckDeviceFormatConversion(adapter, deviceType, sourceFormat, targetFormat); }
    STDMETHODIMP_(HMONITOR) GetAdapterMonitor(UINT adapter) override
        { return real_->GetAdapterMonitor(adapter); }

private:
    IDirect3D9* real_;
    std::shared_ptr<Recording> recording_;
};

using Direct3DFactory = IDirect3D9*(WINAPI*)(UINT sdkVersion);

// A stand-in for Direct3DCreate9, for a test to put where the program looks
// for that entry point: each call makes the system's Direct3D object wrapped
// in a RecordingDirect3D that shares `recording`, or answers null when the
// recording's faults say so. The last recording given is the one used.
Direct3DFactory recordingDirect3DFactory(std::shared_ptr<Recording> recording);
