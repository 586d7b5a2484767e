#include "scene/frame_pacing.h"

#include "host/device/device.h"

namespace {

// The longest a frame is waited for. A mark the device never reports as
// reached (a driver can lose one) would otherwise hold the program in the
// wait for good, deaf to the key that ends the run; after such a wait the
// frames go on unpaced, as the device's own queue allows.
constexpr DWORD longestWaitMs = 500;

// An event query of the device, made on first use only; null where the
// device has none or the query was given up.
class EventMark {
public:
    IDirect3DQuery9* query()
    {
        if (!tried_) {
            tried_ = true;
            if (FAILED(device->CreateQuery(D3DQUERYTYPE_EVENT, &query_)))
                query_ = nullptr;
        }
        return query_;
    }
    // Lets the query go for good: it is not made again.
    void giveUp()
    {
        if (query_)
            query_->Release();
        query_ = nullptr;
    }
    // Lets the query go; the next use makes it again (a new device).
    void release()
    {
        giveUp();
        tried_ = false;
    }

private:
    IDirect3DQuery9* query_ = nullptr;
    bool tried_ = false;
};

EventMark frameEnd;
bool frameEndIssued = false;
// Marks everything handed to the device, for a wait during the start.
EventMark allHandedOver;
// Marks the part of a frame handed over early; only ever flushed, never waited for.
EventMark partDrawn;

// Sleeps until the device reports `mark`'s query reached. S_FALSE while the
// device is still drawing; an error (a lost device) ends the wait, as nothing
// would ever finish. A wait that runs out gives the mark up.
void sleepUntilReached(EventMark& mark)
{
    IDirect3DQuery9* query = mark.query();
    const DWORD start = GetTickCount();
    while (query->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE) {
        if (GetTickCount() - start > longestWaitMs) {
            mark.giveUp();
            return;
        }
        Sleep(1);
    }
}

} // namespace

void startDrawing()
{
    // Asking for the mark with a flush sends the device everything before it.
    IDirect3DQuery9* mark = partDrawn.query();
    if (mark && SUCCEEDED(mark->Issue(D3DISSUE_END)))
        mark->GetData(nullptr, 0, D3DGETDATA_FLUSH);
}

void waitForPreviousFrame()
{
    if (!frameEndIssued)
        return;
    frameEndIssued = false;
    sleepUntilReached(frameEnd);
}

void waitForDevice()
{
    IDirect3DQuery9* mark = allHandedOver.query();
    if (mark && SUCCEEDED(mark->Issue(D3DISSUE_END)))
        sleepUntilReached(allHandedOver);
}

void markFrameEnd()
{
    IDirect3DQuery9* mark = frameEnd.query();
    frameEndIssued = mark && SUCCEEDED(mark->Issue(D3DISSUE_END));
}

void releaseFramePacing()
{
    frameEnd.release();
    frameEndIssued = false;
    partDrawn.release();
    allHandedOver.release();
}
