#include "tools/music/loudness.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

double rmsDb(const MusicRendering& music, size_t from, size_t to)
{
    to = std::min(to, music.frames());
    if (to <= from) return -120.0;
    double sum = 0;
    for (size_t i = from * 2; i < to * 2; ++i) sum += double(music.samples[i]) * music.samples[i];
    const double rms = std::sqrt(sum / double((to - from) * 2)) / 32768.0;
    return rms > 1e-6 ? 20.0 * std::log10(rms) : -120.0;
}

std::vector<double> loudnessCurve(const MusicRendering& music, double seconds, size_t from, size_t to)
{
    const size_t window = size_t(seconds * music.rate);
    std::vector<double> curve;
    for (size_t start = from; start + window <= to; start += window) curve.push_back(rmsDb(music, start, start + window));
    return curve;
}

int largestStep(const MusicRendering& music, size_t from, size_t to)
{
    to = std::min(to, music.frames());
    int largest = 0;
    for (size_t f = std::max<size_t>(from, 1); f < to; ++f) {
        for (size_t c = 0; c < 2; ++c) {
            largest = std::max(largest, std::abs(music.samples[f * 2 + c] - music.samples[(f - 1) * 2 + c]));
        }
    }
    return largest;
}

int peakLevel(const MusicRendering& music, size_t from, size_t to)
{
    to = std::min(to, music.frames());
    int peak = 0;
    for (size_t i = from * 2; i < to * 2; ++i) peak = std::max(peak, std::abs(int(music.samples[i])));
    return peak;
}

double percentile(std::vector<double> values, double q)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[size_t(q * double(values.size() - 1) + 0.5)];
}

LoopSeam measureSeam(const MusicRendering& music)
{
    const size_t near = size_t(0.005 * music.rate);
    const size_t second = size_t(music.rate);
    const size_t w = music.wrapFrame;
    const size_t before = w > 2 * second + near ? w - 2 * second - near : 0;
    return {largestStep(music, w - std::min(w, near), w + near), largestStep(music, before, w - std::min(w, near)),
            rmsDb(music, w - std::min(w, second), w), rmsDb(music, w, w + second)};
}
