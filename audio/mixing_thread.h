// A thread of its own that keeps the output fed: it asks for the next block
// of sound and writes it, waiting on the output while its queue is full, so
// the program's other threads never pace the sound.
#pragma once

#include "audio/audio_output.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

class MixingThread {
public:
    // Called on the mixing thread for each block of interleaved stereo frames.
    using Render = std::function<void(int16_t* frames, size_t count)>;

    MixingThread(AudioOutput& output, Render render);
    ~MixingThread();  // stops the thread
    MixingThread(const MixingThread&) = delete;
    MixingThread& operator=(const MixingThread&) = delete;

private:
    void run();

    AudioOutput& output_;
    Render render_;
    std::atomic<bool> running_{true};
    std::thread thread_;
};
