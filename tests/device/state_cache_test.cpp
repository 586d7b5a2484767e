// The device state cache: which requests reach the device.
#include "host/device/device.h"
#include "host/device/device_state_cache.h"
#include "tests/support/recording.h"
#include "tests/support/recording_device.h"
#include "tests/support/test_device.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

// The cache over a real device seen through the recording proxy, as the
// program's `device`.
class StateCache : public ::testing::Test {
protected:
    StateCache()
    {
        device = testDevice.makeRecordingDevice(recording);
        cache.fill();
    }
    ~StateCache() override
    {
        device->Release();
        device = nullptr;
    }

    size_t callsOf(CallKind kind) const { return recording->indicesOf(kind).size(); }

    TestDevice testDevice;
    std::shared_ptr<Recording> recording = std::make_shared<Recording>();
    DeviceStateCache cache;
};

TEST_F(StateCache, PassesARequestOnlyWhenItChangesWhatTheDeviceHolds)
{
    for (const CacheCase& testCase : cacheCases) {
        SCOPED_TRACE(testCase.what);
        cache.fill();
        recording->clear();
        testCase.requests(cache);
        EXPECT_EQ(callsOf(CallKind::SetRenderState), testCase.renderCalls);
        EXPECT_EQ(callsOf(CallKind::SetSamplerState), testCase.samplerCalls);
        EXPECT_EQ(callsOf(CallKind::SetTextureStageState), testCase.stageCalls);
    }
}

TEST_F(StateCache, AFailedRequestIsTriedAgain)
{
    recording->faults.failingRenderState = D3DRS_ZENABLE;
    recording->faults.renderStateFailures = 1;
    cache.setRenderState(D3DRS_ZENABLE, FALSE);
    cache.setRenderState(D3DRS_ZENABLE, FALSE);
    cache.setRenderState(D3DRS_ZENABLE, FALSE);
    const auto calls = recording->indicesOf(CallKind::SetRenderState);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(FAILED(recording->calls[calls[0]].result));
    EXPECT_EQ(recording->calls[calls[1]].result, D3D_OK);
}

TEST_F(StateCache, KnowsNothingOfStatesSetDirectly)
{
    cache.setRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    cache.setRenderState(D3DRS_ZENABLE, TRUE);
    EXPECT_EQ(callsOf(CallKind::SetRenderState), 2u);
    DWORD value = TRUE;
    device->GetRenderState(D3DRS_ZENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(FALSE));
}

} // namespace
