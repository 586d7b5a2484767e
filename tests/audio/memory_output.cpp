// The tests' output: the mixed sound goes to a queue in memory that a test
// takes it from, through two extra exports of the tests' build of the
// library. The queue holds as much as the device's buffers do, so the mixing
// thread waits on it just as it waits on a device.
#include "audio/audio_output.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

constexpr size_t kBlockFrames = 2048;
constexpr size_t kCapacityFrames = 8 * kBlockFrames;

struct MemoryDevice {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<int16_t> samples;
    bool aborted = false;
    bool present = true;
};

MemoryDevice& device()
{
    static MemoryDevice memory;
    return memory;
}

class MemoryOutput : public AudioOutput {
public:
    bool open(unsigned) override
    {
        std::lock_guard<std::mutex> lock(device().lock);
        device().samples.clear();
        device().aborted = false;
        return device().present;
    }

    size_t blockFrames() const override { return kBlockFrames; }

    bool write(const int16_t* frames, size_t count) override
    {
        MemoryDevice& memory = device();
        std::unique_lock<std::mutex> lock(memory.lock);
        memory.changed.wait(lock, [&] {
            return memory.aborted || memory.samples.size() / 2 + count <= kCapacityFrames;
        });
        if (memory.aborted)
            return false;
        memory.samples.insert(memory.samples.end(), frames, frames + count * 2);
        memory.changed.notify_all();
        return true;
    }

    void abort() override
    {
        std::lock_guard<std::mutex> lock(device().lock);
        device().aborted = true;
        device().changed.notify_all();
    }

    void reset() override
    {
        std::lock_guard<std::mutex> lock(device().lock);
        device().samples.clear();
        device().aborted = false;
    }
};

} // namespace

std::unique_ptr<AudioOutput> createAudioOutput() { return std::make_unique<MemoryOutput>(); }

// Takes up to `count` frames as they come, waiting at most `timeout` ms in
// all; returns how many it took.
extern "C" __declspec(dllexport) DWORD WINAPI qmTakePcm(int16_t* frames, DWORD count, DWORD timeout)
{
    MemoryDevice& memory = device();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
    std::unique_lock<std::mutex> lock(memory.lock);
    size_t taken = 0;
    while (taken < count && memory.changed.wait_until(lock, deadline, [&] { return !memory.samples.empty(); })) {
        const size_t now = std::min(memory.samples.size() / 2, count - taken);
        std::copy_n(memory.samples.begin(), now * 2, frames + taken * 2);
        memory.samples.erase(memory.samples.begin(), memory.samples.begin() + now * 2);
        taken += now;
        memory.changed.notify_all();
    }
    return DWORD(taken);
}

// Whether the next init finds a device.
extern "C" __declspec(dllexport) void WINAPI qmSetDevicePresent(BOOL present)
{
    std::lock_guard<std::mutex> lock(device().lock);
    device().present = present != FALSE;
}
