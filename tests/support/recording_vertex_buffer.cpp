#include "tests/support/recording_vertex_buffer.h"

#include "tests/support/recording_device.h"

RecordingVertexBuffer::RecordingVertexBuffer(IDirect3DVertexBuffer9* real, RecordingDevice* device)
    : real_(real)
    , device_(device)
{
    real_->AddRef();
    device_->AddRef();
}

RecordingVertexBuffer::~RecordingVertexBuffer()
{
    real_->Release();
    device_->forget(this);
    device_->Release();
}

STDMETHODIMP RecordingVertexBuffer::GetDevice(IDirect3DDevice9** device)
{
    if (!device)
        return D3DERR_INVALIDCALL;
    device_->AddRef();
    *device = device_;
    return D3D_OK;
}

STDMETHODIMP RecordingVertexBuffer::Lock(UINT offset, UINT size, void** data, DWORD flags)
{
    Faults& faults = device_->recording().faults;
    if (faults.locksBeforeFailures > 0)
        --faults.locksBeforeFailures;
    else if (takeFailure(faults.lockFailures)) {
        if (data)
            *data = nullptr;
        return faults.lockResult;
    }
    return real_->Lock(offset, size, data, flags);
}
