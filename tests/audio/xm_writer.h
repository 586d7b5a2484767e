// Writes small XM modules for the audio tests and the placeholder music:
// 16-bit samples, unpacked patterns, one sample per instrument. Plain C++, so
// a host build can use it as well.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct XmSample {
    std::vector<int16_t> pcm;
    uint32_t loopStart = 0, loopLength = 0;  // in samples; a length of 0: no loop
    uint8_t volume = 64;
    int8_t relativeNote = 0;
    uint16_t fadeout = 0;
    // Volume envelope points (tick, value 0-64); empty: none.
    std::vector<std::pair<uint16_t, uint16_t>> envelope;
    int8_t sustainPoint = -1;
};

struct XmCell {
    uint8_t note = 0;  // 1-96, 97 = key off, 0 = none
    uint8_t instrument = 0;
    uint8_t volume = 0;  // volume column: 0x10-0x50 sets 0-64
    uint8_t effect = 0, parameter = 0;
};

struct XmPattern {
    uint16_t rows = 0;
    std::vector<XmCell> cells;  // rows x channels, row by row
};

struct XmModule {
    std::string name;
    uint16_t channels = 1;
    uint16_t tempo = 6, bpm = 125;
    uint16_t restart = 0;
    std::vector<uint8_t> orders;
    std::vector<XmPattern> patterns;
    std::vector<XmSample> instruments;
};

// Where the parts of a written module begin, for tests that damage them.
struct XmLayout {
    std::vector<size_t> patternHeaders;     // packing byte, rows, data size follow the length
    std::vector<size_t> instrumentHeaders;  // the header's size field
    std::vector<size_t> sampleHeaders;      // the sample's length field
};

std::vector<uint8_t> writeXm(const XmModule& module, XmLayout* layout = nullptr);

// XM note numbers: C-4 is 49.
constexpr uint8_t kNoteC4 = 49;
constexpr uint8_t kKeyOff = 97;
