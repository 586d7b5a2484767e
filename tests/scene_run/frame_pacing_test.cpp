// The wait for the frame before: a device that never reports a frame's end
// must not hold the run in the wait (and deaf to its input) for good. Part of
// a frame handed over early is never waited for.
#include "host/device/device.h"
#include "scene/frame_pacing.h"
#include "tests/support/forwarding_device.h"
#include "tests/support/proxy_unknown.h"
#include "tests/support/test_device.h"

#include <gtest/gtest.h>

namespace {

struct QueryCounts {
    int created = 0;
    int issued = 0;
    int alive = 0;
    int flushingAsks = 0;
};

// An event the device never reports as reached.
class NeverReachedQuery : public ProxyUnknown<IDirect3DQuery9> {
public:
    NeverReachedQuery(IDirect3DDevice9* owner, QueryCounts& counts) : owner_(owner), counts_(counts)
    {
        ++counts_.alive;
    }
    ~NeverReachedQuery() override { --counts_.alive; }

    STDMETHODIMP GetDevice(IDirect3DDevice9** owner) override
    {
        owner_->AddRef();
        *owner = owner_;
        return S_OK;
    }
    STDMETHODIMP_(D3DQUERYTYPE) GetType() override { return D3DQUERYTYPE_EVENT; }
    STDMETHODIMP_(DWORD) GetDataSize() override { return sizeof(BOOL); }
    STDMETHODIMP Issue(DWORD) override
    {
        ++counts_.issued;
        return S_OK;
    }
    STDMETHODIMP GetData(void*, DWORD, DWORD flags) override
    {
        counts_.flushingAsks += (flags & D3DGETDATA_FLUSH) != 0;
        return S_FALSE;
    }

private:
    IDirect3DDevice9* owner_;
    QueryCounts& counts_;
};

class DeviceLosingFrameEnds : public ForwardingDevice {
public:
    DeviceLosingFrameEnds(IDirect3DDevice9* real, QueryCounts& counts) : ForwardingDevice(real), counts_(counts) {}

    STDMETHODIMP CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) override
    {
        if (type != D3DQUERYTYPE_EVENT || !query)
            return ForwardingDevice::CreateQuery(type, query);
        ++counts_.created;
        *query = new NeverReachedQuery(this, counts_);
        return S_OK;
    }

private:
    QueryCounts& counts_;
};

DWORD millisecondsOfWait()
{
    const DWORD start = GetTickCount();
    waitForPreviousFrame();
    return GetTickCount() - start;
}

// The scene's device is one whose events never come.
class FramePacing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testDevice);
        losing = new DeviceLosingFrameEnds(testDevice.get(), counts);
        device = losing;
    }
    void TearDown() override
    {
        releaseFramePacing();
        device = nullptr;
        if (losing)
            losing->Release();
    }

    TestDevice testDevice;
    QueryCounts counts;
    DeviceLosingFrameEnds* losing = nullptr;
};

} // namespace

TEST_F(FramePacing, AFrameEndNeverReachedIsWaitedForOnceAndBrieflyThenFramesGoOnUnpaced)
{
    markFrameEnd();
    const DWORD first = millisecondsOfWait();
    EXPECT_GE(first, 400u);
    EXPECT_LT(first, 3000u);
    EXPECT_EQ(counts.alive, 0) << "the event that never came is let go";

    for (int frame = 0; frame < 3; ++frame) {
        markFrameEnd();
        EXPECT_LT(millisecondsOfWait(), 100u) << "frame " << frame;
    }
    EXPECT_EQ(counts.created, 1);
    EXPECT_EQ(counts.issued, 1);
}

TEST_F(FramePacing, PartOfAFrameIsSentToTheDeviceWithoutAWaitAndApartFromTheFrameEnd)
{
    markFrameEnd();
    const DWORD start = GetTickCount();
    for (int frame = 0; frame < 3; ++frame)
        startDrawing();
    EXPECT_LT(GetTickCount() - start, 100u) << "a part's mark, never reached, is not waited for";
    EXPECT_EQ(counts.issued, 4);
    EXPECT_EQ(counts.flushingAsks, 3) << "each part is asked for with a flush";
    // The frame end issued before is still the one the wait is for.
    EXPECT_GE(millisecondsOfWait(), 400u);
    EXPECT_EQ(counts.created, 2);

    releaseFramePacing();
    EXPECT_EQ(counts.alive, 0);
}

// A loading wait that runs out is not repeated at the next loading frame, and
// leaves the running scene's frames paced.
TEST_F(FramePacing, ADeviceNeverCatchingUpHoldsTheLoadingOnceAndBrieflyAndTheFramesStayPaced)
{
    const DWORD start = GetTickCount();
    waitForDevice();
    const DWORD first = GetTickCount() - start;
    EXPECT_GE(first, 400u);
    EXPECT_LT(first, 3000u);
    for (int step = 0; step < 3; ++step) {
        const DWORD again = GetTickCount();
        waitForDevice();
        EXPECT_LT(GetTickCount() - again, 100u) << "step " << step;
    }

    markFrameEnd();
    EXPECT_GE(millisecondsOfWait(), 400u) << "the frames' own mark is still waited for";
    EXPECT_EQ(counts.created, 2);
}
