// A vertex buffer made by a RecordingDevice: every call reaches the real
// buffer, except a Lock that the recording's faults make fail. Like a real
// buffer it holds a reference on its device.
#pragma once

#include "tests/support/proxy_unknown.h"

#include <d3d9.h>

class RecordingDevice;

class RecordingVertexBuffer : public ProxyUnknown<IDirect3DVertexBuffer9, IDirect3DResource9> {
public:
    // Takes a reference of its own on `real` and on `device`.
    RecordingVertexBuffer(IDirect3DVertexBuffer9* real, RecordingDevice* device);
    ~RecordingVertexBuffer() override;

    IDirect3DVertexBuffer9* real() const { return real_; }

    STDMETHODIMP GetDevice(IDirect3DDevice9** device) override;
    STDMETHODIMP SetPrivateData(REFGUID guid, const void* data, DWORD dataSize, DWORD flags) override
        { return real_->SetPrivateData(guid, data, dataSize, flags); }
    STDMETHODIMP GetPrivateData(REFGUID guid, void* data, DWORD* dataSize) override
        { return real_->GetPrivateData(guid, data, dataSize); }
    STDMETHODIMP FreePrivateData(REFGUID guid) override { return real_->FreePrivateData(guid); }
    STDMETHODIMP_(DWORD) SetPriority(DWORD priority) override { return real_->SetPriority(priority); }
    STDMETHODIMP_(DWORD) GetPriority() override { return real_->GetPriority(); }
    STDMETHODIMP_(void) PreLoad() override { real_->PreLoad(); }
    STDMETHODIMP_(D3DRESOURCETYPE) GetType() override { return real_->GetType(); }
    STDMETHODIMP Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    STDMETHODIMP Unlock() override { return real_->Unlock(); }
    STDMETHODIMP GetDesc(D3DVERTEXBUFFER_DESC* desc) override { return real_->GetDesc(desc); }

private:
    IDirect3DVertexBuffer9* real_;
    RecordingDevice* device_;
};
