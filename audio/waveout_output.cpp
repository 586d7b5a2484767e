// The system's default sound device through waveOut: a ring of buffers that
// holds several hundred milliseconds, refilled as the device returns them.
#include "audio/audio_output.h"

#include <windows.h>
#include <mmsystem.h>

#include <array>
#include <atomic>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kBlockFrames = 2048;  // about 46 ms at 44,100 Hz
constexpr size_t kBlocks = 8;          // about 370 ms queued in all

class WaveOutOutput : public AudioOutput {
public:
    ~WaveOutOutput() override
    {
        if (device_) {
            waveOutReset(device_);
            for (Block& block : blocks_)
                waveOutUnprepareHeader(device_, &block.header, sizeof block.header);
            waveOutClose(device_);
        }
        if (done_)
            CloseHandle(done_);
    }

    bool open(unsigned rate) override
    {
        done_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        if (!done_)
            return false;
        WAVEFORMATEX format = {};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 2;
        format.nSamplesPerSec = rate;
        format.wBitsPerSample = 16;
        format.nBlockAlign = 4;
        format.nAvgBytesPerSec = rate * 4;
        if (waveOutOpen(&device_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(done_), 0, CALLBACK_EVENT) !=
            MMSYSERR_NOERROR) {
            device_ = nullptr;
            return false;
        }
        for (Block& block : blocks_) {
            block.samples.assign(kBlockFrames * 2, 0);
            block.header.lpData = reinterpret_cast<LPSTR>(block.samples.data());
            block.header.dwBufferLength = DWORD(kBlockFrames * 4);
            if (waveOutPrepareHeader(device_, &block.header, sizeof block.header) != MMSYSERR_NOERROR)
                return false;
        }
        return true;
    }

    size_t blockFrames() const override { return kBlockFrames; }

    bool write(const int16_t* frames, size_t count) override
    {
        Block& block = blocks_[next_];
        while (block.queued && !(block.header.dwFlags & WHDR_DONE)) {
            if (aborted_)
                return false;
            WaitForSingleObject(done_, 50);
        }
        if (aborted_)
            return false;
        count = count < kBlockFrames ? count : kBlockFrames;
        std::memcpy(block.samples.data(), frames, count * 4);
        block.header.dwBufferLength = DWORD(count * 4);
        block.header.dwFlags &= ~WHDR_DONE;
        // A device that takes no more (it went away) ends the writing.
        block.queued = waveOutWrite(device_, &block.header, sizeof block.header) == MMSYSERR_NOERROR;
        next_ = (next_ + 1) % kBlocks;
        return block.queued;
    }

    void abort() override
    {
        aborted_ = true;
        SetEvent(done_);
    }

    void reset() override
    {
        waveOutReset(device_);
        for (Block& block : blocks_)
            block.queued = false;
        next_ = 0;
        aborted_ = false;
    }

private:
    struct Block {
        WAVEHDR header = {};
        std::vector<int16_t> samples;
        bool queued = false;
    };

    HWAVEOUT device_ = nullptr;
    HANDLE done_ = nullptr;
    std::array<Block, kBlocks> blocks_;
    size_t next_ = 0;
    std::atomic<bool> aborted_{false};
};

} // namespace

std::unique_ptr<AudioOutput> createAudioOutput() { return std::make_unique<WaveOutOutput>(); }
