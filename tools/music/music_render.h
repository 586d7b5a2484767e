// Plays a module through libxmp into memory, from its start until some time
// after it has wrapped round to its restart position.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MusicRendering {
    int rate = 44100;
    std::vector<int16_t> samples; // interleaved stereo
    size_t wrapFrame = 0;         // first frame played again from the restart position
    double sequenceSeconds = 0;   // libxmp's own length of the piece before it repeats
    size_t frames() const { return samples.size() / 2; }
};

// Renders `path` until `secondsPastWrap` after the wrap. Returns false with a
// message when the module does not load or never wraps within ten minutes.
bool renderMusic(const std::string& path, double secondsPastWrap, MusicRendering& out, std::string& error);
