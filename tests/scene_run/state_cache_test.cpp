// The device state cache: which requests reach the device.
#include "host/device/device.h"
#include "tests/scene_run/scene_fixture.h"

#include <functional>

namespace {

struct CacheCase {
    const char* what;
    std::function<void(DeviceStateCache&)> requests;
    size_t renderCalls, samplerCalls, stageCalls;
};

const CacheCase cacheCases[] = {
    {"the same render state twice",
     [](DeviceStateCache& c) { c.setRenderState(D3DRS_ZENABLE, FALSE); c.setRenderState(D3DRS_ZENABLE, FALSE); },
     1, 0, 0},
    {"a render state changed",
     [](DeviceStateCache& c) { c.setRenderState(D3DRS_ZENABLE, FALSE); c.setRenderState(D3DRS_ZENABLE, TRUE); },
     2, 0, 0},
    {"render states out of range",
     [](DeviceStateCache& c) { c.setRenderState(255, 1); c.setRenderState(-1, 1); c.setRenderState(1000, 1); },
     0, 0, 0},
    {"a sampler and a stage state of the same numbers",
     [](DeviceStateCache& c) { c.setSamplerState(0, 5, 2); c.setTextureStageState(0, 5, 2); }, 0, 1, 1},
    {"a stage state twice", [](DeviceStateCache& c) { c.setTextureStageState(0, 1, 4); c.setTextureStageState(0, 1, 4); },
     0, 0, 1},
    {"a stage state twice, forgotten between",
     [](DeviceStateCache& c) {
         c.setTextureStageState(0, 1, 4);
         c.forgetTextureStageState(0, 1);
         c.setTextureStageState(0, 1, 4);
     },
     0, 0, 2},
    {"forgetting one stage state keeps the others",
     [](DeviceStateCache& c) {
         c.setTextureStageState(0, 1, 4);
         c.setTextureStageState(1, 1, 4);
         c.forgetTextureStageState(1, 1);
         c.setTextureStageState(0, 1, 4);
     },
     0, 0, 2},
    {"samplers and stages out of range",
     [](DeviceStateCache& c) {
         c.setSamplerState(8, 1, 1);
         c.setSamplerState(0, 255, 1);
         c.setSamplerState(0, -1, 1);
         c.setTextureStageState(8, 1, 1);
         c.setTextureStageState(0, 255, 1);
         c.forgetTextureStageState(8, 1);
     },
     0, 0, 0},
    {"a float state compared bit for bit",
     [](DeviceStateCache& c) {
         // 0.0f and -0.0f are equal as floats but not as bits.
         c.setRenderState(D3DRS_DEPTHBIAS, 0x00000000);
         c.setRenderState(D3DRS_DEPTHBIAS, 0x80000000);
     },
     2, 0, 0},
};

class StateCache : public SceneTest {};

TEST_F(StateCache, PassesARequestOnlyWhenItChangesWhatTheDeviceHolds)
{
    for (const CacheCase& testCase : cacheCases) {
        SCOPED_TRACE(testCase.what);
        saver.stateCache.fill();
        recording->clear();
        testCase.requests(saver.stateCache);
        EXPECT_EQ(callsOf(CallKind::SetRenderState).size(), testCase.renderCalls);
        EXPECT_EQ(callsOf(CallKind::SetSamplerState).size(), testCase.samplerCalls);
        EXPECT_EQ(callsOf(CallKind::SetTextureStageState).size(), testCase.stageCalls);
    }
}

TEST_F(StateCache, AFailedRequestIsTriedAgain)
{
    recording->faults.failingRenderState = D3DRS_ZENABLE;
    recording->faults.renderStateFailures = 1;
    saver.stateCache.setRenderState(D3DRS_ZENABLE, FALSE);
    saver.stateCache.setRenderState(D3DRS_ZENABLE, FALSE);
    saver.stateCache.setRenderState(D3DRS_ZENABLE, FALSE);
    const auto calls = callsOf(CallKind::SetRenderState);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(FAILED(calls[0]->result));
    EXPECT_EQ(calls[1]->result, D3D_OK);
}

TEST_F(StateCache, KnowsNothingOfStatesSetDirectly)
{
    saver.stateCache.setRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    saver.stateCache.setRenderState(D3DRS_ZENABLE, TRUE);
    EXPECT_EQ(callsOf(CallKind::SetRenderState).size(), 2u);
    DWORD value = TRUE;
    device->GetRenderState(D3DRS_ZENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(FALSE));
}

} // namespace
