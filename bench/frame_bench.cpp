// The renderer program itself (its entry, initialisation, device setup, scene
// assembly and run loop, all unchanged) with one thing added around each frame
// the run loop composes, by the linker's --wrap: it times the frames. Run it as
// the program is run, with "/s"; it prints, one a line:
//
//   first-frame-end MS       wall clock (milliseconds since 1970) when the first
//                            scene frame had been presented
//   scene-frame-ms MS        median of the running scene's frames
//   empty-frame-ms MS        median of empty frames (Clear + Present only) on the
//                            same device, right after the scene's frames
//
// The two kinds are timed in blocks, not in turn: the device renders behind
// the program's back, so a frame's Present pays for the frame before it.
//   peak-working-set-kb KB   the process's peak working set so far
//
// and then ends the run as a key press does.
#include "bench_clock.h"
#include "device.h"
#include "median.h"
#include "saver.h"

#include <psapi.h>

#include <cstdio>
#include <vector>

extern "C" void __real__ZN6VSaver12composeFrameEd(VSaver* saver, double dt);

namespace {

// The fade from black is over well before the timed frames start.
constexpr int warmUpFrames = 30;
constexpr int timedFrames = 150;

unsigned long long wallClockMs()
{
    FILETIME time;
    GetSystemTimePreciseAsFileTime(&time);
    const unsigned long long ticks = (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    const unsigned long long unixEpoch = 116444736000000000ULL; // in 100 ns ticks since 1601
    return (ticks - unixEpoch) / 10000;
}

void emptyFrame()
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    device->Present(nullptr, nullptr, nullptr, nullptr);
}

void report(const std::vector<double>& sceneFrames, const std::vector<double>& emptyFrames)
{
    PROCESS_MEMORY_COUNTERS counters = {};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    std::printf("scene-frame-ms %.3f\n", median(sceneFrames));
    std::printf("empty-frame-ms %.3f\n", median(emptyFrames));
    std::printf("peak-working-set-kb %llu\n", static_cast<unsigned long long>(counters.PeakWorkingSetSize / 1024));
    std::fflush(stdout);
}

} // namespace

extern "C" void __wrap__ZN6VSaver12composeFrameEd(VSaver* saver, double dt)
{
    static int frame = 0;
    static std::vector<double> sceneFrames, emptyFrames;
    ++frame;
    if (frame <= warmUpFrames) {
        __real__ZN6VSaver12composeFrameEd(saver, dt);
        if (frame == 1) {
            std::printf("first-frame-end %llu\n", wallClockMs());
            std::fflush(stdout);
        }
        return;
    }
    if (frame <= warmUpFrames + 2 * timedFrames) {
        const bool scene = frame <= warmUpFrames + timedFrames;
        // The first frame of each block still pays for the other kind's last.
        const bool firstOfBlock = frame == warmUpFrames + 1 || frame == warmUpFrames + timedFrames + 1;
        const double start = nowMs();
        if (scene)
            __real__ZN6VSaver12composeFrameEd(saver, dt);
        else
            emptyFrame();
        if (!firstOfBlock)
            (scene ? sceneFrames : emptyFrames).push_back(nowMs() - start);
        return;
    }
    if (frame == warmUpFrames + 2 * timedFrames + 1) {
        report(sceneFrames, emptyFrames);
        saver->stop();
    }
}
