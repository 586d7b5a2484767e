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

} // namespace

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
