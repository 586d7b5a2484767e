#include "audio/mixing_thread.h"

#include <windows.h>

#include <vector>

MixingThread::MixingThread(AudioOutput& output, Render render) :
    output_(output), render_(std::move(render)), thread_([this] { run(); })
{
}

MixingThread::~MixingThread()
{
    running_ = false;
    output_.abort();
    thread_.join();
    output_.reset();
}

// Above the program's own threads: a frame that takes long must not keep the
// next block from being mixed.
void MixingThread::run()
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    std::vector<int16_t> block(output_.blockFrames() * 2);
    while (running_) {
        render_(block.data(), output_.blockFrames());
        if (!output_.write(block.data(), output_.blockFrames()))
            break;
    }
}
