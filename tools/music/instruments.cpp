#include "tools/music/instruments.h"

#include "tools/music/sample_synthesis.h"

#include <cmath>

namespace {

// Envelope ticks run at 20 per second at the piece's tempo.

// Soft harmonics falling off gently, with a little body near 600-900 Hz.
XmInstrument warmPad()
{
    PadSpectrum spectrum{{}, 22.0, 1.0};
    for (int h = 1; h <= 48; ++h) {
        double f = kMiddleC * h;
        double body = 1.0 + 0.8 * std::exp(-std::pow((f - 750.0) / 350.0, 2.0));
        spectrum.harmonics.push_back(body * std::exp(-h / 9.0) / std::pow(h, 0.6));
    }
    const int relativeNote = 19;
    std::vector<double> loop = padLoop(spectrum, kMiddleC, sampleRateFor(relativeNote), 1 << 16, 0x5041440001ull);
    XmInstrument pad{"warm pad", makeSample(loop, kMiddleC, relativeNote, 0.9), {}, 2, 800};
    pad.sample.loopLength = uint32_t(loop.size());
    // Swells in over one and a half seconds, breathes back a little, holds
    // until released, then fades over four seconds.
    pad.volumeEnvelope = {{0, 0}, {30, 64}, {130, 46}};
    return pad;
}

// Odd harmonics, each spread wide: a breathy, glassy shimmer. It plays up to
// an octave and a half above its sample's pitch, so it stops at the twelfth
// harmonic lest the raised top fold back below the output's Nyquist limit.
XmInstrument airPad()
{
    PadSpectrum spectrum{{}, 60.0, 1.15};
    for (int h = 1; h <= 12; ++h) spectrum.harmonics.push_back((h % 2 ? 1.0 : 0.35) / std::pow(h, 0.8));
    const int relativeNote = 24;
    std::vector<double> loop = padLoop(spectrum, kMiddleC, sampleRateFor(relativeNote), 1 << 16, 0x4149520002ull);
    XmInstrument air{"air pad", makeSample(loop, kMiddleC, relativeNote, 0.9), {}, 2, 800};
    air.sample.loopLength = uint32_t(loop.size());
    air.volumeEnvelope = {{0, 0}, {70, 64}, {160, 50}};
    return air;
}

// Glass: a few inharmonic partials that die quickly over a clear fundamental
// and octave that ring on; the long fall is the envelope's.
XmInstrument glassBell()
{
    const std::vector<Partial> partials = {
        {1.0, 1.0, 2.5, 0.55},  {2.0, 0.45, 1.2, 0.18}, {2.76, 0.35, 0.5, 0.02},
        {4.07, 0.22, 0.3, 0.0}, {5.40, 0.14, 0.18, 0.0}, {8.93, 0.08, 0.08, 0.0},
    };
    const int relativeNote = 24;
    LoopedTone tone = partialTone(partials, kMiddleC, sampleRateFor(relativeNote), 0.9, 16384, 0x474c410003ull);
    XmInstrument glass{"glass bell", makeSample(tone.signal, tone.fundamental, relativeNote, 0.9), {}, -1, 600};
    glass.sample.loopStart = uint32_t(tone.loopStart);
    glass.sample.loopLength = uint32_t(tone.loopLength);
    glass.volumeEnvelope = {{0, 64}, {8, 52}, {30, 36}, {70, 22}, {130, 11}, {200, 4}, {280, 0}};
    return glass;
}

// Round and low: a felt-soft attack with some upper harmonics settling into
// fundamental and octave.
XmInstrument slowBass()
{
    const std::vector<Partial> partials = {
        {1.0, 1.0, 1.0, 0.8}, {2.0, 0.5, 0.4, 0.25}, {3.0, 0.3, 0.2, 0.06}, {4.0, 0.15, 0.12, 0.0},
    };
    const int relativeNote = 12;
    LoopedTone tone = partialTone(partials, kMiddleC, sampleRateFor(relativeNote), 0.3, 4096, 0x4241530004ull);
    XmInstrument bass{"slow bass", makeSample(tone.signal, tone.fundamental, relativeNote, 0.9), {}, 2, 1300};
    bass.sample.loopStart = uint32_t(tone.loopStart);
    bass.sample.loopLength = uint32_t(tone.loopLength);
    bass.volumeEnvelope = {{0, 0}, {8, 64}, {60, 52}};
    return bass;
}

// A muted, rounded pluck for the quiet pulse.
XmInstrument softPluck()
{
    const int relativeNote = 24;
    double fundamental = 0;
    std::vector<double> signal =
        pluckedString(kMiddleC, sampleRateFor(relativeNote), 0.9, 0.3, 0x504c550005ull, fundamental);
    XmInstrument pluck{"soft pluck", makeSample(signal, fundamental, relativeNote, 0.9), {}, -1, 2000};
    pluck.volumeEnvelope = {{0, 64}, {6, 48}, {30, 0}};
    return pluck;
}

} // namespace

std::vector<XmInstrument> makeInstruments()
{
    // The order of InstrumentId.
    return {warmPad(), airPad(), glassBell(), slowBass(), softPluck()};
}
