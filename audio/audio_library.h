// The library's state behind its exported functions: the output, the loaded
// modules and the mixing thread that plays them. Every operation may be called
// in any order, repeatedly, from any thread; one out of turn fails and
// changes nothing.
#pragma once

#include "audio/audio_exports.h"
#include "audio/audio_output.h"
#include "audio/mixing_thread.h"
#include "audio/module_player.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class AudioLibrary {
public:
    bool init(int device, uint32_t rate);
    uint32_t volume() const;  // 0-100, or kNoVolume before init
    bool setVolume(uint32_t volume);
    // A handle (never 0) for the module in `data`, or 0; `flags` are BASS_MusicLoad's.
    uint32_t load(const void* data, size_t size, uint32_t flags);
    bool play(uint32_t handle, bool restart);
    bool stop();
    bool free();

private:
    struct Music {
        std::unique_ptr<ModulePlayer> player;
        bool playing = false;
    };

    void mix(int16_t* frames, size_t count);

    mutable std::mutex calls_;  // one exported call at a time
    std::unique_ptr<AudioOutput> output_;
    std::unique_ptr<MixingThread> thread_;
    uint32_t rate_ = 0;
    void* ownModule_ = nullptr;  // held while the output is open
    uint32_t nextHandle_ = 1;

    // Shared with the mixing thread.
    std::mutex mixing_;
    std::map<uint32_t, Music> music_;
    uint32_t volume_ = 100;
    uint32_t mixedVolume_ = 100;  // the volume the last block ended at
    std::vector<int16_t> voice_;
    std::vector<int32_t> sum_;
};

// The one instance the exported functions use.
AudioLibrary& audioLibrary();
// Deletes it; only when the library is unloaded, with nothing playing.
void destroyAudioLibrary();
