// The wait for the frame before: a device that never reports a frame's end
// must not hold the run in the wait (and deaf to its input) for good.
#include "device.h"
#include "forwarding_device.h"
#include "frame_pacing.h"
#include "proxy_unknown.h"
#include "test_device.h"

#include <gtest/gtest.h>

namespace {

struct QueryCounts {
    int created = 0;
    int issued = 0;
    int alive = 0;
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
    STDMETHODIMP GetData(void*, DWORD, DWORD) override { return S_FALSE; }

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

} // namespace

TEST(FramePacing, AFrameEndNeverReachedIsWaitedForOnceAndBrieflyThenFramesGoOnUnpaced)
{
    TestDevice testDevice;
    ASSERT_TRUE(testDevice);
    QueryCounts counts;
    auto* losing = new DeviceLosingFrameEnds(testDevice.get(), counts);
    device = losing;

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

    releaseFramePacing();
    device = nullptr;
    losing->Release();
}
