// The renderer program itself (its entry, initialisation, device setup, scene
// assembly and run loop, all unchanged) with its start-up steps and frames
// timed by a frame hook: the device's setup, the scene's assembly and each
// frame the run loop produces. Run it as the program is
// run, with "/s"; it prints, one a line:
//
//   step NAME MS WORKING-SET-KB  wall clock (milliseconds since 1970) and the
//                            working set at each step of the start: "device"
//                            (setting up Direct3D begins), "scene" (the
//                            device exists, the scene's assembly begins),
//                            "picture" (the first loading frame, the
//                            picture and the empty bar, has been drawn by
//                            the device), "loaded" (the scene is assembled)
//   first-frame-end MS       wall clock when the first scene frame had been
//                            presented
//   scene-frame-ms MS        median of the running scene's frames
//   empty-frame-ms MS        median of empty frames (Clear + Present only) on the
//                            same device, right after the scene's frames
//
// The two kinds are timed in blocks, not in turn: the device renders behind
// the program's back, so a frame's Present pays for the frame before it.
//   peak-working-set-kb KB   the process's peak working set so far
//
// and then ends the run as a key press does.
#include "bench/median.h"
#include "host/device/device.h"
#include "scene/frame_hook.h"
#include "shell/saver/saver.h"
#include "tests/support/performance_clock.h"

#include <psapi.h>

#include <cstdio>
#include <thread>
#include <vector>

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

void reportStep(const char* name)
{
    PROCESS_MEMORY_COUNTERS counters = {};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    std::printf("step %s %llu %llu\n", name, wallClockMs(),
                static_cast<unsigned long long>(counters.WorkingSetSize / 1024));
    std::fflush(stdout);
}

// Reports the "picture" step once the device has drawn everything handed to
// it so far, the first loading frame. A thread of its own watches a query, so
// the program goes on loading as it would; Wine's device serialises the
// query's calls with the loading thread's.
void reportWhenDrawn()
{
    IDirect3DQuery9* drawn = nullptr;
    if (FAILED(device->CreateQuery(D3DQUERYTYPE_EVENT, &drawn)))
        return;
    drawn->Issue(D3DISSUE_END);
    std::thread([drawn] {
        while (drawn->GetData(nullptr, 0, 0) == S_FALSE)
            Sleep(1);
        reportStep("picture");
        drawn->Release();
    }).detach();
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

class TimingHook : public FrameHook {
public:
    void deviceSetupBegins() override { reportStep("device"); }
    void sceneAssemblyBegins() override { reportStep("scene"); }
    void sceneAssembled() override { reportStep("loaded"); }
    void loadingFramePresented(int step) override
    {
        if (step == 6)
            reportWhenDrawn();
    }
    void produceFrame(VSaver& saver, double dt) override;

private:
    int frame_ = 0;
    std::vector<double> sceneFrames_, emptyFrames_;
};

void TimingHook::produceFrame(VSaver& saver, double dt)
{
    ++frame_;
    if (frame_ <= warmUpFrames) {
        saver.composeFrame(dt);
        if (frame_ == 1) {
            std::printf("first-frame-end %llu\n", wallClockMs());
            std::fflush(stdout);
        }
        return;
    }
    if (frame_ <= warmUpFrames + 2 * timedFrames) {
        const bool scene = frame_ <= warmUpFrames + timedFrames;
        // The first frame of each block still pays for the other kind's last.
        const bool firstOfBlock = frame_ == warmUpFrames + 1 || frame_ == warmUpFrames + timedFrames + 1;
        const double start = nowMs();
        if (scene)
            saver.composeFrame(dt);
        else
            emptyFrame();
        if (!firstOfBlock)
            (scene ? sceneFrames_ : emptyFrames_).push_back(nowMs() - start);
        return;
    }
    if (frame_ == warmUpFrames + 2 * timedFrames + 1) {
        report(sceneFrames_, emptyFrames_);
        saver.stop();
    }
}

TimingHook timingHook;
const bool installed = (installFrameHook(&timingHook), true);

} // namespace
