// Building blocks of the instruments: tones whose loops repeat without a seam
// (every partial completes a whole number of cycles per loop), broad-band pad
// spectra turned into loops, plucked strings, and the step to a 16-bit sample
// tuned so that note C-4 plays middle C.
#pragma once

#include "tools/music/xm_module.h"

#include <cstdint>
#include <vector>

constexpr double kMiddleC = 261.6256;

// The rate at which a sample plays at C-4 (before finetune).
double sampleRateFor(int relativeNote);

// A partial of a struck or plucked tone: frequency as a multiple of the
// fundamental, its level at the strike, how fast that falls (seconds), and
// the level it settles to for the looped sustain.
struct Partial {
    double ratio, strike, decaySeconds, sustain;
};

// A tone of `attackSeconds` followed by a loop of `loopLength` samples, at
// `rate` with the given fundamental. Partials are moved to the nearest loop
// bin so the loop repeats exactly; the fundamental actually used is returned.
struct LoopedTone {
    std::vector<double> signal;
    size_t loopStart = 0, loopLength = 0;
    double fundamental = 0;
};
LoopedTone partialTone(const std::vector<Partial>& partials, double fundamental, double rate,
                       double attackSeconds, size_t loopLength, uint64_t seed);

// A wide, slowly beating pad: every harmonic spread into a band, random
// phases, made into one loop of `length` samples (a power of two). The band
// of harmonic h is `widthCents` wide at the fundamental and scales as
// h^widthGrowth in hertz (1 keeps the same width in cents).
struct PadSpectrum {
    std::vector<double> harmonics; // level of harmonic 1, 2, ...
    double widthCents;
    double widthGrowth;
};
std::vector<double> padLoop(const PadSpectrum& spectrum, double fundamental, double rate, size_t length,
                            uint64_t seed);

// A soft plucked string of `seconds`, its pitch returned in `fundamental`.
std::vector<double> pluckedString(double fundamental, double rate, double seconds, double brightness,
                                  uint64_t seed, double& actualFundamental);

// Scales the signal to `peak` of full scale, converts it to 16 bits and tunes
// it: with `relativeNote` and the finetune it computes, C-4 plays middle C
// when the signal's fundamental is `fundamental` at sampleRateFor(relativeNote).
XmSample makeSample(const std::vector<double>& signal, double fundamental, int relativeNote, double peak);
