// Usage: placeholder_music OUTPUT.xm
// A short looping module for the program's "MUSIC_FILE" while the composed
// music is not part of the build: four slow chords on a soft pad, made with
// the tests' XM writer (host build).
#include "xm_writer.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kPi = 3.14159265358979323846;

// One cycle of a soft tone (a sine with a little of its octave), looped.
XmSample pad()
{
    XmSample sample;
    const int length = 128;
    for (int i = 0; i < length; ++i) {
        const double t = 2 * kPi * i / length;
        sample.pcm.push_back(int16_t(std::lround(14000 * (std::sin(t) + 0.25 * std::sin(2 * t)))));
    }
    sample.loopLength = length;
    sample.relativeNote = 12;  // the cycle is long: an octave up puts C-4 near middle C
    sample.envelope = {{0, 0}, {24, 48}, {48, 40}, {160, 0}};
    sample.sustainPoint = 2;
    sample.fadeout = 256;
    return sample;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.xm\n", argv[0]);
        return 2;
    }
    XmModule module;
    module.name = "placeholder";
    module.channels = 3;
    module.tempo = 6;
    module.bpm = 70;
    module.instruments = {pad()};
    // C major, A minor, F major, G major, in XM note numbers (C-4 = 49).
    const uint8_t chords[4][3] = {{49, 53, 56}, {46, 49, 53}, {42, 46, 49}, {44, 48, 51}};
    for (int c = 0; c < 4; ++c) {
        XmPattern pattern;
        pattern.rows = 16;
        pattern.cells.resize(16 * module.channels);
        for (int voice = 0; voice < 3; ++voice) {
            pattern.cells[voice] = {chords[c][voice], 1, 0x10 + 40, 0, 0};
            pattern.cells[14 * module.channels + voice] = {kKeyOff, 0, 0, 0, 0};
        }
        module.patterns.push_back(pattern);
        module.orders.push_back(uint8_t(c));
    }
    const std::vector<uint8_t> bytes = writeXm(module);
    FILE* file = std::fopen(argv[1], "wb");
    const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file)
        std::fclose(file);
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
