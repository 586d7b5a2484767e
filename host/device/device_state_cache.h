// Remembers the last value of every render, sampler and texture-stage state
// that reached the device through it, and passes a request on only when the
// value differs. States set directly on the device bypass it.
#pragma once

#include <windows.h>

class DeviceStateCache {
public:
    // Every entry unknown, so the next request of any state reaches the device.
    void fill();

    void setRenderState(int state, DWORD value);
    void setSamplerState(DWORD sampler, int type, DWORD value);
    void setTextureStageState(DWORD stage, int type, DWORD value);

    // The next request of this texture-stage state reaches the device whatever
    // the entry held.
    void forgetTextureStageState(DWORD stage, int type);

    static constexpr int stateCount = 255;
    static constexpr DWORD stageCount = 8;
    static constexpr DWORD unknown = 0xFFFFFFFF;
    static constexpr DWORD forgotten = 0x00FFFFFF;

private:
    DWORD renderStates[stateCount];
    DWORD samplerStates[stageCount][stateCount];
    DWORD textureStageStates[stageCount][stateCount];
};
