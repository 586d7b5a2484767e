#include "mixing_thread.h"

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

void MixingThread::run()
{
    std::vector<int16_t> block(output_.blockFrames() * 2);
    while (running_) {
        render_(block.data(), output_.blockFrames());
        if (!output_.write(block.data(), output_.blockFrames()))
            break;
    }
}
