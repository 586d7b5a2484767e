// Where the mixed sound goes: 16-bit stereo frames at a fixed rate. The
// library writes through this interface only, so a build can send the sound
// to the system's default device or, for tests, keep it in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Opens the default output at `rate` frames per second; false when there
    // is no device to play on.
    virtual bool open(unsigned rate) = 0;
    // The number of frames one write should carry.
    virtual size_t blockFrames() const = 0;
    // Queues interleaved left/right frames, waiting while the queue is full.
    // False when `abort` ended the wait: the block was not queued.
    virtual bool write(const int16_t* frames, size_t count) = 0;
    // Ends any wait in `write`; callable from another thread.
    virtual void abort() = 0;
    // Drops whatever is queued and accepts writes again (after `abort`, once
    // the writer has stopped).
    virtual void reset() = 0;
};

// The output this build of the library plays through.
std::unique_ptr<AudioOutput> createAudioOutput();
