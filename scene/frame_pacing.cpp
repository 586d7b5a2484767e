#include "frame_pacing.h"

#include "device.h"

namespace {

// The longest a frame is waited for. A mark the device never reports as
// reached (a driver can lose one) would otherwise hold the program in the
// wait for good, deaf to the key that ends the run; after such a wait the
// frames go on unpaced, as the device's own queue allows.
constexpr DWORD longestWaitMs = 500;

IDirect3DQuery9* frameEnd = nullptr;
bool queryTried = false;
bool frameEndIssued = false;
// Marks the part of a frame handed over early; only ever flushed, never waited for.
IDirect3DQuery9* partDrawn = nullptr;
bool partQueryTried = false;

// The event query, made on first use; null where the device has none.
IDirect3DQuery9* eventQuery(IDirect3DQuery9*& query, bool& tried)
{
    if (!tried) {
        tried = true;
        if (FAILED(device->CreateQuery(D3DQUERYTYPE_EVENT, &query)))
            query = nullptr;
    }
    return query;
}

} // namespace

void startDrawing()
{
    // Asking for the mark with a flush sends the device everything before it.
    IDirect3DQuery9* mark = eventQuery(partDrawn, partQueryTried);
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
    const DWORD start = GetTickCount();
    while (frameEnd->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE) {
        if (GetTickCount() - start > longestWaitMs) {
            frameEnd->Release();
            frameEnd = nullptr;
            return;
        }
        Sleep(1);
    }
}

void markFrameEnd()
{
    IDirect3DQuery9* mark = eventQuery(frameEnd, queryTried);
    frameEndIssued = mark && SUCCEEDED(mark->Issue(D3DISSUE_END));
}

void releaseFramePacing()
{
    if (frameEnd)
        frameEnd->Release();
    frameEnd = nullptr;
    queryTried = false;
    frameEndIssued = false;
    if (partDrawn)
        partDrawn->Release();
    partDrawn = nullptr;
    partQueryTried = false;
}
