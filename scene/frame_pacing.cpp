#include "frame_pacing.h"

#include "device.h"

namespace {

IDirect3DQuery9* frameEnd = nullptr;
bool queryTried = false;
bool frameEndIssued = false;

} // namespace

void waitForPreviousFrame()
{
    if (!frameEndIssued)
        return;
    frameEndIssued = false;
    // S_FALSE while the device is still drawing; an error (a lost device)
    // ends the wait, as nothing would ever finish.
    while (frameEnd->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE)
        Sleep(1);
}

void markFrameEnd()
{
    if (!queryTried) {
        queryTried = true;
        if (FAILED(device->CreateQuery(D3DQUERYTYPE_EVENT, &frameEnd)))
            frameEnd = nullptr;
    }
    frameEndIssued = frameEnd && SUCCEEDED(frameEnd->Issue(D3DISSUE_END));
}

void releaseFramePacing()
{
    if (frameEnd)
        frameEnd->Release();
    frameEnd = nullptr;
    queryTried = false;
    frameEndIssued = false;
}
