#include "tools/music/score.h"

#include "tools/lib/byte_writer.h"
#include "tools/music/instruments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int kRowsPerPattern = 64;
constexpr int kRowsPerChord = 16; // two bars of eighth-note rows
constexpr int kChordsPerPattern = kRowsPerPattern / kRowsPerChord;

// Channels. Sustained parts have two groups that take turns chord by chord,
// so one chord's release overlaps the next one's swell.
constexpr int kPadChannel = 0;   // 4 voices x 2 groups
constexpr int kAirChannel = 8;   // 1 x 2 groups
constexpr int kBassChannel = 10; // 1 x 2 groups
constexpr int kPulseChannel = 12; // 2, alternating note by note
constexpr int kGlassChannel = 14; // 2, alternating note by note
constexpr int kEchoChannel = 16;  // first and second echo
constexpr int kChannels = 18;

// Chords as MIDI note numbers (60 is middle C): four pad voices, lowest first, and the bass root.
struct Chord {
    std::array<int, 4> voices;
    int root;
};
const Chord kDm9 = {{50, 57, 64, 65}, 38};   // D A E F over D
const Chord kBbMaj7 = {{46, 53, 62, 69}, 34}; // Bb F D A over Bb
const Chord kFMaj9 = {{53, 60, 64, 67}, 41};  // F C E G over F
const Chord kCAdd9 = {{48, 55, 62, 64}, 36};  // C G D E over C
const Chord kGm9 = {{55, 62, 65, 69}, 31};    // G D F A over G
const Chord kAm7 = {{57, 60, 64, 67}, 33};    // A C E G over A

using Progression = std::array<Chord, kChordsPerPattern>;
const Progression kHome = {kDm9, kBbMaj7, kFMaj9, kCAdd9};     // i VI III VII
const Progression kAway = {kGm9, kBbMaj7, kDm9, kCAdd9};       // iv VI i VII
const Progression kDescent = {kBbMaj7, kAm7, kGm9, kCAdd9};    // VI v iv VII

struct Note {
    int row, pitch;
};
using Phrase = std::vector<Note>;
// The glass melody, sparse, on the tones of D minor.
const Phrase kHint = {{4, 74}, {22, 77}, {36, 81}, {54, 79}};
const Phrase kCall = {{0, 81}, {6, 77}, {8, 76}, {16, 74}, {22, 77}, {24, 81},
                      {32, 84}, {38, 81}, {40, 79}, {48, 76}, {54, 79}, {56, 74}};
const Phrase kAnswer = {{0, 86}, {6, 81}, {8, 82}, {16, 81}, {20, 77}, {24, 74},
                        {32, 76}, {36, 77}, {40, 81}, {48, 79}, {52, 76}, {56, 72}};
const Phrase kSummit = {{0, 77}, {4, 86}, {8, 84}, {16, 84}, {20, 81}, {24, 79},
                        {32, 82}, {36, 81}, {40, 77}, {48, 79}, {52, 76}, {56, 74}};
const Phrase kFarewell = {{0, 81}, {8, 77}, {16, 74}, {32, 76}, {40, 72}, {48, 74}};
const Phrase kLastEcho = {{4, 81}, {24, 77}, {44, 76}};
const Phrase kNone = {};

enum class Pulse { none, quarters, eighths };
enum class Bass { none, held, restruck };

// One pattern of the piece: what plays and how strongly (0..1).
struct Section {
    const Progression* chords;
    double intensity;
    bool air;
    Bass bass;
    Pulse pulse;
    const Phrase* melody;
};
const Section kSections[] = {
    {&kHome, 0.28, false, Bass::none, Pulse::none, &kNone},          // the pad alone
    {&kHome, 0.38, false, Bass::held, Pulse::none, &kNone},          // the bass joins
    {&kHome, 0.50, false, Bass::held, Pulse::quarters, &kNone},      // a pulse begins
    {&kAway, 0.62, false, Bass::held, Pulse::eighths, &kHint},       // the melody is hinted
    {&kHome, 0.78, true, Bass::restruck, Pulse::eighths, &kCall},    // full
    {&kAway, 0.90, true, Bass::restruck, Pulse::eighths, &kAnswer},
    {&kDescent, 1.00, true, Bass::restruck, Pulse::eighths, &kSummit},
    {&kHome, 0.74, true, Bass::held, Pulse::eighths, &kFarewell},    // receding
    {&kAway, 0.52, false, Bass::held, Pulse::quarters, &kLastEcho},
    {&kHome, 0.34, false, Bass::none, Pulse::none, &kNone},          // the pad alone again
};
constexpr int kSectionCount = int(sizeof kSections / sizeof kSections[0]);

// Stereo places (0 left .. 255 right).
constexpr std::array<uint8_t, 4> kPadPanning = {0x58, 0xa8, 0x70, 0x90};
constexpr std::array<uint8_t, 2> kAirPanning = {0x30, 0xd0};
constexpr std::array<uint8_t, 2> kPulsePanning = {0x68, 0x98};
constexpr std::array<uint8_t, 2> kEchoPanning = {0x38, 0xc8};
constexpr std::array<double, 2> kEchoLevels = {0.45, 0.2};
constexpr std::array<int, 2> kEchoDelays = {3, 6}; // rows

// The pulse walks these indices into {root an octave up, voice 2, 3, 4}.
constexpr std::array<int, 8> kPulseWalk = {0, 1, 2, 1, 3, 1, 2, 1};

// The whole piece as one ring of rows: anything placed past the end sounds
// at the beginning, as it will when the piece loops.
class Timeline {
public:
    Timeline() : rows_(kSectionCount * kRowsPerPattern), cells_(size_t(rows_) * kChannels) {}

    void play(int row, int channel, int pitch, InstrumentId instrument, double volume, uint8_t panning)
    {
        const int note = pitch - 11; // MIDI 60 is C-4, note 49
        if (note < 1 || note > 96) fail("a note is out of range");
        XmCell& c = at(row, channel);
        c.note = uint8_t(note);
        c.instrument = instrument;
        c.volume = uint8_t(0x10 + std::clamp(int(std::lround(volume)), 1, 64));
        c.effect = kSetPanning;
        c.parameter = panning;
    }
    void release(int row, int channel) { at(row, channel) = XmCell{kKeyOff}; }

    std::vector<XmPattern> patterns() const
    {
        std::vector<XmPattern> out;
        for (int p = 0; p < kSectionCount; ++p) {
            XmPattern pattern;
            pattern.rows = kRowsPerPattern;
            auto first = cells_.begin() + long(p) * kRowsPerPattern * kChannels;
            pattern.cells.assign(first, first + kRowsPerPattern * kChannels);
            out.push_back(pattern);
        }
        return out;
    }

private:
    XmCell& at(int row, int channel) { return cells_[size_t(row % rows_) * kChannels + size_t(channel)]; }

    int rows_;
    std::vector<XmCell> cells_;
};

// How strongly chord `c` of section `s` plays: moving from this section's
// intensity towards the next one's, the last section towards the first.
double chordIntensity(int s, int c)
{
    double t = double(c) / kChordsPerPattern;
    return kSections[s].intensity * (1 - t) + kSections[(s + 1) % kSectionCount].intensity * t;
}

void placeChord(Timeline& t, const Section& section, const Chord& chord, int start, int group, double level)
{
    const int other = 1 - group;
    for (int v = 0; v < 4; ++v) {
        t.release(start, kPadChannel + other * 4 + v);
        t.play(start, kPadChannel + group * 4 + v, chord.voices[v], kPad, 12 + 26 * level, kPadPanning[v]);
    }
    t.release(start, kAirChannel + other);
    t.release(start, kBassChannel + other);
    if (section.air) {
        // An octave above the pad's top voice, drifting between the sides.
        t.play(start, kAirChannel + group, chord.voices[3] + 12, kAir, 8 + 20 * level, kAirPanning[group]);
    }
    if (section.bass != Bass::none) {
        // Pure and low, the bass weighs more than its volume suggests: it
        // grows with the square of the intensity so it enters softly.
        const double volume = 4 + 28 * level * level;
        t.play(start, kBassChannel + group, chord.root, kBass, volume, 0x80);
        if (section.bass == Bass::restruck) {
            t.play(start + 8, kBassChannel + group, chord.root, kBass, 0.8 * volume, 0x80);
        }
    }
    if (section.pulse != Pulse::none) {
        const std::array<int, 4> tones = {chord.voices[0] + 12, chord.voices[1], chord.voices[2], chord.voices[3]};
        const int step = section.pulse == Pulse::quarters ? 2 : 1;
        for (int r = 0; r < kRowsPerChord; r += step) {
            const double accent = r % 2 == 0 ? 1.0 : 0.65;
            const int lane = (r / step) % 2;
            t.play(start + r, kPulseChannel + lane, tones[size_t(kPulseWalk[size_t(r % 8)])], kPluck,
                   (12 + 24 * level) * accent, kPulsePanning[size_t(lane)]);
        }
    }
}

void placeMelody(Timeline& t, const Phrase& phrase, int start, int s)
{
    for (size_t i = 0; i < phrase.size(); ++i) {
        const Note& n = phrase[i];
        const double level = chordIntensity(s, n.row / kRowsPerChord);
        const double volume = 22 + 34 * level;
        t.play(start + n.row, kGlassChannel + int(i % 2), n.pitch, kGlass, volume, 0x80);
        for (size_t e = 0; e < kEchoDelays.size(); ++e) {
            t.play(start + n.row + kEchoDelays[e], kEchoChannel + int(e), n.pitch, kGlass, volume * kEchoLevels[e],
                   kEchoPanning[e]);
        }
    }
}

} // namespace

XmModule composeScore()
{
    static_assert((kSectionCount * kChordsPerPattern) % 2 == 0,
                  "the pad groups must alternate across the loop as well");
    Timeline timeline;
    for (int s = 0; s < kSectionCount; ++s) {
        const Section& section = kSections[s];
        const int start = s * kRowsPerPattern;
        for (int c = 0; c < kChordsPerPattern; ++c) {
            const int chordIndex = s * kChordsPerPattern + c;
            placeChord(timeline, section, (*section.chords)[size_t(c)], start + c * kRowsPerChord, chordIndex % 2,
                       chordIntensity(s, c));
        }
        placeMelody(timeline, *section.melody, start, s);
    }

    XmModule m;
    m.name = "Quillmere drift";
    m.channels = kChannels;
    m.speed = 6;
    m.bpm = 50; // 0.3 s a row
    m.restartPosition = 0;
    for (int s = 0; s < kSectionCount; ++s) m.order.push_back(uint8_t(s));
    m.patterns = timeline.patterns();
    return m;
}
