#include "tools/music/sample_synthesis.h"

#include "tools/lib/byte_writer.h"
#include "tools/lib/rng.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Turns per-bin magnitudes (length / 2 + 1 of them) into a real loop of
// `length` samples with random phases.
std::vector<double> loopFromMagnitudes(const std::vector<double>& magnitudes, size_t length, Rng& rng)
{
    const size_t bins = length / 2 + 1;
    fftw_complex* spectrum = fftw_alloc_complex(bins);
    std::vector<double> out(length);
    for (size_t k = 0; k < bins; ++k) {
        double phase = kTwoPi * rng.uniform();
        double m = (k == 0 || k == bins - 1) ? 0.0 : magnitudes[k];
        spectrum[k][0] = m * std::cos(phase);
        spectrum[k][1] = m * std::sin(phase);
    }
    fftw_plan plan = fftw_plan_dft_c2r_1d(int(length), spectrum, out.data(), FFTW_ESTIMATE);
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    fftw_free(spectrum);
    return out;
}

} // namespace

double sampleRateFor(int relativeNote) { return 8363.0 * std::pow(2.0, relativeNote / 12.0); }

LoopedTone partialTone(const std::vector<Partial>& partials, double fundamental, double rate,
                       double attackSeconds, size_t loopLength, uint64_t seed)
{
    Rng rng(seed);
    LoopedTone tone;
    tone.loopStart = size_t(attackSeconds * rate);
    tone.loopLength = loopLength;
    tone.signal.assign(tone.loopStart + loopLength, 0.0);

    const double binHz = rate / double(loopLength);
    const long fundamentalBin = std::max(1L, std::lround(fundamental / binHz));
    tone.fundamental = fundamentalBin * binHz;

    // One sine period as a table of the loop's length: bin k at sample n is
    // entry (k * n) mod length, so every bin repeats exactly with the loop.
    std::vector<double> sine(loopLength);
    for (size_t i = 0; i < loopLength; ++i) sine[i] = std::sin(kTwoPi * double(i) / double(loopLength));

    const double onset = 0.0015 * rate; // a short rise so the strike does not click
    for (const Partial& p : partials) {
        const size_t bin = size_t(std::lround(p.ratio * double(fundamentalBin)));
        if (bin == 0 || bin >= loopLength / 2) continue;
        const size_t offset = size_t(rng.uniform() * double(loopLength));
        const double decaySamples = p.decaySeconds * rate;
        for (size_t n = 0; n < tone.signal.size(); ++n) {
            double level = p.sustain;
            if (n < tone.loopStart) {
                // The strike fades towards the sustain level and meets it
                // smoothly where the loop starts.
                double x = double(n) / double(tone.loopStart);
                double settle = 1.0 - x * x * x * x;
                level += (p.strike - p.sustain) * std::exp(-double(n) / decaySamples) * settle;
                if (n < onset) level *= 0.5 - 0.5 * std::cos(kTwoPi * 0.5 * double(n) / onset);
            }
            tone.signal[n] += level * sine[(bin * n + offset) % loopLength];
        }
    }
    return tone;
}

std::vector<double> padLoop(const PadSpectrum& spectrum, double fundamental, double rate, size_t length,
                            uint64_t seed)
{
    Rng rng(seed);
    const size_t bins = length / 2 + 1;
    const double binHz = rate / double(length);
    std::vector<double> magnitudes(bins, 0.0);
    for (size_t h = 1; h <= spectrum.harmonics.size(); ++h) {
        const double centre = fundamental * double(h);
        if (centre >= rate * 0.45) break;
        const double width =
            (std::pow(2.0, spectrum.widthCents / 1200.0) - 1.0) * centre * std::pow(double(h), spectrum.widthGrowth - 1.0);
        const double level = spectrum.harmonics[h - 1] / std::sqrt(width);
        const long low = std::max(1L, long((centre - 3 * width) / binHz));
        const long high = std::min(long(bins) - 1, long((centre + 3 * width) / binHz) + 1);
        for (long k = low; k <= high; ++k) {
            double x = (double(k) * binHz - centre) / width;
            magnitudes[size_t(k)] += level * std::exp(-x * x);
        }
    }
    return loopFromMagnitudes(magnitudes, length, rng);
}

std::vector<double> pluckedString(double fundamental, double rate, double seconds, double brightness,
                                  uint64_t seed, double& actualFundamental)
{
    Rng rng(seed);
    const size_t period = size_t(std::lround(rate / fundamental - 0.5));
    // The two-point average in the loop delays by half a sample.
    actualFundamental = rate / (double(period) + 0.5);

    // A smoothed noise burst: smoothing it more makes a softer, rounder pluck.
    std::vector<double> burst(period);
    for (double& v : burst) v = rng.range(-1.0, 1.0);
    for (int pass = 0; pass < int(std::lround((1.0 - brightness) * 8)); ++pass) {
        std::vector<double> smoothed(period);
        for (size_t i = 0; i < period; ++i) smoothed[i] = 0.25 * burst[(i + period - 1) % period] + 0.5 * burst[i] + 0.25 * burst[(i + 1) % period];
        burst = smoothed;
    }

    const size_t total = size_t(seconds * rate);
    std::vector<double> out(total);
    const double loss = std::pow(0.001, 1.0 / (seconds * fundamental)); // -60 dB over the length
    for (size_t n = 0; n < total; ++n) {
        if (n < period) {
            out[n] = burst[n];
        } else {
            double previous = n >= period + 1 ? out[n - period - 1] : 0.0;
            out[n] = loss * 0.5 * (out[n - period] + previous);
        }
    }
    // A short fade so the end is silent.
    const size_t fade = total / 10;
    for (size_t i = 0; i < fade; ++i) out[total - 1 - i] *= double(i) / double(fade);
    return out;
}

XmSample makeSample(const std::vector<double>& signal, double fundamental, int relativeNote, double peak)
{
    double largest = 0;
    for (double v : signal) largest = std::max(largest, std::fabs(v));
    if (largest <= 0) fail("a sample is silent");
    XmSample s;
    s.data.reserve(signal.size());
    for (double v : signal) s.data.push_back(int16_t(std::lround(v / largest * peak * 32767.0)));
    s.relativeNote = int8_t(relativeNote);
    // The remaining pitch error in 1/128 semitones.
    const double cents = 1200.0 * std::log2(kMiddleC / fundamental);
    s.finetune = int8_t(std::clamp(std::lround(cents * 1.28), -128L, 127L));
    return s;
}
