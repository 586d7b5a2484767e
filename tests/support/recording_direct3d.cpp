#include "tests/support/recording_direct3d.h"

#include "tests/support/recording_device.h"
#include "tests/support/test_device.h"

#include <algorithm>

RecordingDirect3D::RecordingDirect3D(IDirect3D9* real, std::shared_ptr<Recording> recording)
    : real_(real)
    , recording_(std::move(recording))
{
    real_->AddRef();
}

RecordingDirect3D::~RecordingDirect3D()
{
    RecordedCall released { CallKind::Released };
    released.object = this;
    released.count = real_->Release();
    recording_->add(released);
}

STDMETHODIMP RecordingDirect3D::GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS9* caps)
{
    const HRESULT result = real_->GetDeviceCaps(adapter, deviceType, caps);
    if (SUCCEEDED(result))
        overrideCaps(recording_->faults, *caps);
    return result;
}

STDMETHODIMP RecordingDirect3D::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE deviceType,
    D3DFORMAT surfaceFormat, WINBOOL windowed, D3DMULTISAMPLE_TYPE multiSampleType, DWORD* qualityLevels)
{
    RecordedCall call { CallKind::CheckDeviceMultiSampleType, D3D_OK, adapter,
        static_cast<DWORD>(multiSampleType), static_cast<DWORD>(surfaceFormat) };
    call.windowed = windowed != FALSE;
    const auto& offered = recording_->faults.multiSampleTypes;
    if (!offered) {
        call.result = real_->CheckDeviceMultiSampleType(
            adapter, deviceType, surfaceFormat, windowed, multiSampleType, qualityLevels);
        return recording_->add(call);
    }
    const bool supported = std::find(offered->begin(), offered->end(), multiSampleType) != offered->end();
    call.result = supported ? D3D_OK : D3DERR_NOTAVAILABLE;
    if (qualityLevels)
        *qualityLevels = supported ? 1 : 0;
    return recording_->add(call);
}

STDMETHODIMP RecordingDirect3D::CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow,
    DWORD behaviorFlags, D3DPRESENT_PARAMETERS* presentationParameters, IDirect3DDevice9** device)
{
    RecordedCall call { CallKind::CreateDevice, D3DERR_NOTAVAILABLE, adapter, static_cast<DWORD>(deviceType),
        behaviorFlags };
    if (presentationParameters)
        call.presentParameters = *presentationParameters;
    const auto& refused = recording_->faults.refusedBehaviour;
    if (refused && (behaviorFlags & *refused) == *refused) {
        if (device)
            *device = nullptr;
        return recording_->add(call);
    }
    IDirect3DDevice9* real = nullptr;
    call.result = real_->CreateDevice(
        adapter, deviceType, focusWindow, behaviorFlags, presentationParameters, device ? &real : nullptr);
    if (SUCCEEDED(call.result)) {
        lastDevice = new RecordingDevice(real, recording_, this);
        real->Release();
        *device = lastDevice;
        call.object = lastDevice;
    } else if (device) {
        *device = nullptr;
    }
    return recording_->add(call);
}

namespace {

std::shared_ptr<Recording> factoryRecording;

IDirect3D9* WINAPI createRecordingDirect3D(UINT sdkVersion)
{
    IDirect3D9* real = factoryRecording->faults.noDirect3D ? nullptr : createSystemDirect3D(sdkVersion);
    RecordingDirect3D* proxy = nullptr;
    if (real) {
        proxy = new RecordingDirect3D(real, factoryRecording);
        real->Release();
    }
    RecordedCall call { CallKind::Direct3DCreate9, D3D_OK, 0, 0, sdkVersion };
    call.object = proxy;
    factoryRecording->add(call);
    return proxy;
}

} // namespace

Direct3DFactory recordingDirect3DFactory(std::shared_ptr<Recording> recording)
{
    factoryRecording = std::move(recording);
    return createRecordingDirect3D;
}
