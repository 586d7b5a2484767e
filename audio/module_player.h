// One tracker module, loaded into libxmp and rendered on demand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class ModulePlayer {
public:
    struct Options {
        unsigned rate;
        bool loop;  // at the song's end, go on at its restart position
        bool ramp;  // ramp volume changes and note ends instead of jumping
    };

    // Whether modules can be rendered at `rate` frames per second.
    static bool playsAt(unsigned rate);
    // The module in `data`, or null when libxmp does not accept it.
    static std::unique_ptr<ModulePlayer> load(const void* data, size_t size, const Options& options);
    ~ModulePlayer();
    ModulePlayer(const ModulePlayer&) = delete;
    ModulePlayer& operator=(const ModulePlayer&) = delete;

    // Back to the song's first row.
    void restart();
    // Renders `count` stereo frames; after the end of a song that does not
    // loop, silence. False once the song has ended.
    bool render(int16_t* frames, size_t count);

private:
    explicit ModulePlayer(void* context, const Options& options);
    bool start();

    void* context_;
    Options options_;
    bool ended_ = false;
};
