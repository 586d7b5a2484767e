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
// Marks the part of a frame handed over early; only ever flushed, never waited for.
EventMark partDrawn;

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
    // S_FALSE while the device is still drawing; an error (a lost device)
    // ends the wait, as nothing would ever finish.
    IDirect3DQuery9* mark = frameEnd.query();
    const DWORD start = GetTickCount();
    while (mark->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE) {
        if (GetTickCount() - start > longestWaitMs) {
            frameEnd.giveUp();
            return;
        }
        Sleep(1);
    }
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
}
