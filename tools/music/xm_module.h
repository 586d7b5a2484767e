// An extended tracker module (XM) held in memory and encoded to its file
// layout: header, packed patterns, instruments with one 16-bit sample each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One cell of a pattern; zero fields are empty. Notes are 1..96 (C-0 is 1,
// C-4 is kNoteC4); kKeyOff releases the playing note.
struct XmCell {
    uint8_t note = 0;
    uint8_t instrument = 0;
    uint8_t volume = 0; // volume column: 0x10 + 0..64 sets the volume
    uint8_t effect = 0;
    uint8_t parameter = 0;
};
constexpr uint8_t kNoteC4 = 49;
constexpr uint8_t kKeyOff = 97;
constexpr uint8_t kSetPanning = 0x08; // effect 8xx

struct XmPattern {
    int rows = 64;
    std::vector<XmCell> cells; // rows x channels, row by row
};

struct XmEnvelopePoint {
    uint16_t tick;
    uint8_t value; // 0..64
};

// A sample of signed 16-bit values; loopLength 0 means it plays once.
struct XmSample {
    std::vector<int16_t> data;
    uint32_t loopStart = 0, loopLength = 0;
    uint8_t volume = 64;
    int8_t finetune = 0;     // 1/128 semitone
    int8_t relativeNote = 0; // semitones; C-4 then plays at 8363 * 2^(relativeNote/12) Hz
    uint8_t panning = 128;
};

struct XmInstrument {
    std::string name;
    XmSample sample;
    std::vector<XmEnvelopePoint> volumeEnvelope; // at most 12 points
    int sustainPoint = -1;                       // index into the envelope, -1 for none
    uint16_t fadeout = 0;                        // volume lost per tick after key-off, of 65536
};

struct XmModule {
    std::string name;
    int channels = 0;
    int speed = 6; // ticks per row
    int bpm = 125; // ticks per second are bpm * 2 / 5
    int restartPosition = 0;
    std::vector<uint8_t> order; // pattern numbers in play order
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
};

// Where the parts of an encoded module begin, for tests that damage them.
struct XmLayout {
    std::vector<size_t> patternHeaders;    // the header's length; packing type, rows, data size follow
    std::vector<size_t> instrumentHeaders; // the header's size field
    std::vector<size_t> sampleHeaders;     // the sample's length field
};

// The bytes of the module file (linear frequency table, delta-encoded
// samples); with a layout, also where its parts begin.
std::vector<uint8_t> encodeXm(const XmModule& module, XmLayout* layout = nullptr);
