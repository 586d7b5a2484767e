#include "tools/music/spectrogram.h"

#include <fftw3.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kWindow = 4096;

Rgb heat(double t)
{
    static const std::array<Rgb, 5> stops = {
        Rgb{0.0f, 0.0f, 0.0f}, Rgb{0.1f, 0.05f, 0.45f}, Rgb{0.6f, 0.1f, 0.45f}, Rgb{0.98f, 0.55f, 0.1f},
        Rgb{1.0f, 0.97f, 0.7f}};
    t = std::clamp(t, 0.0, 1.0) * double(stops.size() - 1);
    const size_t i = std::min(size_t(t), stops.size() - 2);
    return mix(stops[i], stops[i + 1], float(t - double(i)));
}

} // namespace

Image spectrogramImage(const MusicRendering& music, size_t from, size_t to, double hopSeconds, int height)
{
    const size_t hop = size_t(hopSeconds * music.rate);
    const int columns = int((to - from) / hop);
    Image image(columns, height, 3);

    std::vector<double> window(kWindow);
    for (int i = 0; i < kWindow; ++i) window[size_t(i)] = 0.5 - 0.5 * std::cos(6.283185307179586 * i / kWindow);
    double* input = fftw_alloc_real(kWindow);
    fftw_complex* spectrum = fftw_alloc_complex(kWindow / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(kWindow, input, spectrum, FFTW_ESTIMATE);

    const double binHz = double(music.rate) / kWindow;
    // The bin at the lower edge of picture row y (top row highest).
    auto binAt = [&](double y) {
        double f = kSpectrogramLowHz * std::pow(kSpectrogramHighHz / kSpectrogramLowHz, 1.0 - y / height);
        return int(f / binHz);
    };
    std::vector<double> magnitude(kWindow / 2 + 1);
    for (int x = 0; x < columns; ++x) {
        const size_t centre = from + size_t(x) * hop + hop / 2;
        for (int i = 0; i < kWindow; ++i) {
            const size_t f = centre + size_t(i) - kWindow / 2;
            const double mono = f < music.frames() ? 0.5 * (music.samples[f * 2] + music.samples[f * 2 + 1]) : 0.0;
            input[i] = mono / 32768.0 * window[size_t(i)];
        }
        fftw_execute(plan);
        for (int k = 0; k <= kWindow / 2; ++k) magnitude[size_t(k)] = std::hypot(spectrum[k][0], spectrum[k][1]);
        for (int y = 0; y < height; ++y) {
            int low = binAt(y + 1), high = std::max(low, binAt(y));
            double strongest = 0;
            for (int k = low; k <= std::min(high, kWindow / 2); ++k) strongest = std::max(strongest, magnitude[size_t(k)]);
            // A full-scale sine under the Hann window peaks at a quarter of the window length.
            const double db = 20.0 * std::log10(std::max(strongest / (kWindow / 4.0), 1e-9));
            image.setRgb(x, y, heat((db + 100.0) / 90.0));
        }
    }
    fftw_destroy_plan(plan);
    fftw_free(spectrum);
    fftw_free(input);
    return image;
}
