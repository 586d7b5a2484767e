#include "audio/audio_library.h"

#include "audio/own_module.h"

#include <algorithm>

namespace {

// Made when the library is loaded and never destroyed by the runtime's exit
// handlers: at the process's end they run under the loader lock after the
// mixing thread has been cut off, where stopping it or closing the device
// would hang. The library's entry deletes it on an unload.
AudioLibrary* library = new AudioLibrary;

} // namespace

AudioLibrary& audioLibrary() { return *library; }

void destroyAudioLibrary()
{
    delete library;
    library = nullptr;
}

// Device -1 is the default output and 1 the first device, the same one here.
// A rate the module player cannot render at is refused here, so that a
// successful init means modules can be played.
bool AudioLibrary::init(int device, uint32_t rate)
{
    std::lock_guard<std::mutex> call(calls_);
    if (output_ || (device != -1 && device != 1) || !ModulePlayer::playsAt(rate))
        return false;
    std::unique_ptr<AudioOutput> output = createAudioOutput();
    if (!output->open(rate))
        return false;
    output_ = std::move(output);
    rate_ = rate;
    ownModule_ = referenceOwnModule();
    std::lock_guard<std::mutex> lock(mixing_);
    volume_ = mixedVolume_ = 100;
    return true;
}

uint32_t AudioLibrary::volume() const
{
    std::lock_guard<std::mutex> call(calls_);
    return output_ ? volume_ : kNoVolume;
}

bool AudioLibrary::setVolume(uint32_t volume)
{
    std::lock_guard<std::mutex> call(calls_);
    if (!output_ || volume > 100)
        return false;
    std::lock_guard<std::mutex> lock(mixing_);
    volume_ = volume;
    return true;
}

uint32_t AudioLibrary::load(const void* data, size_t size, uint32_t flags)
{
    std::lock_guard<std::mutex> call(calls_);
    if (!output_ || !data || size == 0)
        return 0;
    std::unique_ptr<ModulePlayer> player =
        ModulePlayer::load(data, size, {rate_, (flags & kMusicLoop) != 0, (flags & kMusicRamp) != 0});
    if (!player)
        return 0;
    std::lock_guard<std::mutex> lock(mixing_);
    const uint32_t handle = nextHandle_++;
    music_[handle].player = std::move(player);
    return handle;
}

bool AudioLibrary::play(uint32_t handle, bool restart)
{
    std::lock_guard<std::mutex> call(calls_);
    {
        std::lock_guard<std::mutex> lock(mixing_);
        auto music = music_.find(handle);
        if (music == music_.end())
            return false;
        if (restart)
            music->second.player->restart();
        music->second.playing = true;
    }
    if (!thread_)
        thread_ = std::make_unique<MixingThread>(*output_, [this](int16_t* frames, size_t count) { mix(frames, count); });
    return true;
}

// Silences the output at once; the modules keep their places.
bool AudioLibrary::stop()
{
    std::lock_guard<std::mutex> call(calls_);
    if (!output_)
        return false;
    thread_.reset();
    return true;
}

bool AudioLibrary::free()
{
    std::lock_guard<std::mutex> call(calls_);
    if (!output_)
        return false;
    thread_.reset();
    output_.reset();
    {
        std::lock_guard<std::mutex> lock(mixing_);
        music_.clear();
    }
    // The caller holds a reference of its own, so this never unloads the
    // library under our feet.
    releaseOwnModule(ownModule_);
    ownModule_ = nullptr;
    return true;
}

// The playing modules summed, then scaled by the volume. A volume change is
// spread over the block, so it does not click.
void AudioLibrary::mix(int16_t* frames, size_t count)
{
    std::lock_guard<std::mutex> lock(mixing_);
    const size_t samples = count * 2;
    voice_.resize(samples);
    sum_.assign(samples, 0);
    for (auto& [handle, music] : music_) {
        if (!music.playing)
            continue;
        music.playing = music.player->render(voice_.data(), count);
        for (size_t i = 0; i < samples; ++i)
            sum_[i] += voice_[i];
    }
    const int64_t from = mixedVolume_, to = volume_;
    for (size_t i = 0; i < samples; ++i) {
        const int64_t frame = int64_t(i / 2);
        const int64_t gain = from * int64_t(count) + (to - from) * frame;  // volume x count
        const int64_t value = int64_t(sum_[i]) * gain / (100 * int64_t(count));
        frames[i] = int16_t(std::clamp<int64_t>(value, -32768, 32767));
    }
    mixedVolume_ = volume_;
}
