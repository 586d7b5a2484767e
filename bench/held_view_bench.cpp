// The renderer program itself (entry, initialisation, device setup, scene
// assembly and run loop, all unchanged) with its frames timed, by a frame hook,
// at four views held still and then in free flight. Run it as the
// program is run, with "/s"; it prints, one a line:
//
//   view NAME FRAME-MS CPU-MS    for each held view and for "free-flight":
//                                the median frame and the main thread's CPU
//                                time per frame over the view's frames
//   view empty FRAME-MS CPU-MS   the same for empty frames (Clear + Present)
//
// and then ends the run as a key press does. Each view is timed in a block of
// frames after a few untimed ones: the device draws behind the program's
// back, so a frame's Present may pay for the frame before it.
#include "bench/median.h"
#include "host/device/device.h"
#include "shell/saver/saver.h"
#include "tests/support/held_camera.h"
#include "tests/support/performance_clock.h"

#include <cstdio>
#include <vector>

namespace {

const HeldView views[] = {
    {"close-sun-visible", 1.5f, 0.98f},
    {"close-sun-hidden", 1.5f, sunBehindCamera},
    {"far-sun-visible", 5.0f, 1.4f},
    {"far-sun-hidden", 5.0f, sunBehindCamera},
};
constexpr int viewCount = sizeof views / sizeof views[0];
// After the held views: free flight, then empty frames.
constexpr int freeFlight = viewCount;
constexpr int emptyFrames = viewCount + 1;
constexpr int blockCount = viewCount + 2;

// The fade from black is over and the loading textures are gone well before.
constexpr int warmUpFrames = 30;
constexpr int settlingFrames = 5;
constexpr int timedFrames = 40;
constexpr int framesPerBlock = settlingFrames + timedFrames;

// The calling thread's user and kernel time so far.
double threadCpuMs()
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0;
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

void emptyFrame()
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    device->Present(nullptr, nullptr, nullptr, nullptr);
}

const char* blockName(int block)
{
    return block < viewCount ? views[block].name : block == freeFlight ? "free-flight" : "empty";
}

class HeldViewHook : public HoldingFrameHook {
public:
    void produceFrame(VSaver& saver, double dt) override;

private:
    int frame_ = 0;
    std::vector<double> frameMs_;
    double cpuAtStart_ = 0;
};

void HeldViewHook::produceFrame(VSaver& saver, double dt)
{
    ++frame_;
    if (frame_ <= warmUpFrames) {
        saver.composeFrame(dt);
        return;
    }
    const int block = (frame_ - warmUpFrames - 1) / framesPerBlock;
    const int inBlock = (frame_ - warmUpFrames - 1) % framesPerBlock;
    if (block >= blockCount) {
        saver.stop();
        return;
    }
    if (block < viewCount)
        hold(saver, views[block]);
    else
        letGo();
    if (inBlock == settlingFrames) {
        frameMs_.clear();
        cpuAtStart_ = threadCpuMs();
    }
    const double start = nowMs();
    if (block == emptyFrames)
        emptyFrame();
    else
        saver.composeFrame(dt);
    if (inBlock >= settlingFrames)
        frameMs_.push_back(nowMs() - start);
    if (inBlock == framesPerBlock - 1) {
        std::printf("view %s %.3f %.3f\n", blockName(block), median(frameMs_),
                    (threadCpuMs() - cpuAtStart_) / timedFrames);
        std::fflush(stdout);
    }
}

HeldViewHook heldViewHook;
const bool installed = (installFrameHook(&heldViewHook), true);

} // namespace
