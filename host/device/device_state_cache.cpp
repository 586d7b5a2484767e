#include "host/device/device_state_cache.h"

#include "host/device/device.h"

namespace {

bool validType(int type)
{
    return type >= 0 && type < DeviceStateCache::stateCount;
}

// Passes the request on when it changes the entry; the entry takes the value
// only when the device accepted it, so a failed request is tried again.
template <typename SetOnDevice>
void pass(DWORD& entry, DWORD value, SetOnDevice setOnDevice)
{
    if (entry == value || !device)
        return;
    if (setOnDevice() == D3D_OK)
        entry = value;
}

} // namespace

void DeviceStateCache::fill()
{
    for (DWORD& entry : renderStates)
        entry = unknown;
    for (DWORD stage = 0; stage < stageCount; ++stage) {
        for (int type = 0; type < stateCount; ++type) {
            samplerStates[stage][type] = unknown;
            textureStageStates[stage][type] = unknown;
        }
    }
}

void DeviceStateCache::setRenderState(int state, DWORD value)
{
    if (!validType(state))
        return;
    pass(renderStates[state], value, [&] {
        return device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), value);
    });
}

void DeviceStateCache::setSamplerState(DWORD sampler, int type, DWORD value)
{
    if (sampler >= stageCount || !validType(type))
        return;
    pass(samplerStates[sampler][type], value, [&] {
        return device->SetSamplerState(sampler, static_cast<D3DSAMPLERSTATETYPE>(type), value);
    });
}

void DeviceStateCache::setTextureStageState(DWORD stage, int type, DWORD value)
{
    if (stage >= stageCount || !validType(type))
        return;
    pass(textureStageStates[stage][type], value, [&] {
        return device->SetTextureStageState(stage, static_cast<D3DTEXTURESTAGESTATETYPE>(type), value);
    });
}

void DeviceStateCache::forgetTextureStageState(DWORD stage, int type)
{
    if (stage < stageCount && validType(type))
        textureStageStates[stage][type] = forgotten;
}
