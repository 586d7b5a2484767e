// Renders the piece through libxmp and shows how it sounds without listening:
// a spectrogram and its loudness over time (RMS per half second, dBFS) as a
// PNG, with the wrap back to the start marked, and the figures printed.
// Usage: qm_music_report MUSIC.xm REPORT.png
#include "tools/lib/byte_writer.h"
#include "tools/lib/image.h"
#include "tools/lib/preview_png.h"
#include "tools/lib/text_render.h"
#include "tools/music/loudness.h"
#include "tools/music/music_render.h"
#include "tools/music/spectrogram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kHopSeconds = 0.25;
constexpr double kLoudnessSeconds = 0.5;
constexpr double kSecondsPastWrap = 20.0;
constexpr int kLeft = 70, kTop = 36, kSpectrumHeight = 280, kGap = 44, kLoudnessHeight = 220, kBottom = 40;
constexpr double kFloorDb = -60.0;

const Rgb kInk{0.85f, 0.85f, 0.85f}, kGrid{0.25f, 0.25f, 0.28f}, kCurve{0.45f, 0.8f, 1.0f}, kWrap{1.0f, 0.35f, 0.3f};

void fill(Image& image, int x0, int y0, int x1, int y1, Rgb colour)
{
    for (int y = std::max(0, y0); y < std::min(image.height(), y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x) image.setRgb(x, y, colour);
    }
}

std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MUSIC.xm REPORT.png\n", argv[0]);
        return 2;
    }
    MusicRendering music;
    std::string error;
    if (!renderMusic(argv[1], kSecondsPastWrap, music, error)) fail(error);

    const size_t hop = size_t(kHopSeconds * music.rate);
    const int columns = int(music.frames() / hop);
    Image plot(kLeft + columns + 20, kTop + kSpectrumHeight + kGap + kLoudnessHeight + kBottom, 3);
    fill(plot, 0, 0, plot.width(), plot.height(), Rgb{0.06f, 0.06f, 0.08f});

    // Spectrogram, with octave marks.
    Image spectrum = spectrogramImage(music, 0, music.frames(), kHopSeconds, kSpectrumHeight);
    for (int y = 0; y < spectrum.height(); ++y) {
        for (int x = 0; x < spectrum.width(); ++x) plot.setRgb(kLeft + x, kTop + y, spectrum.rgb(x, y));
    }
    for (double hz : {50.0, 100.0, 200.0, 400.0, 800.0, 1600.0, 3200.0, 6400.0, 12800.0}) {
        const double t = std::log(hz / kSpectrogramLowHz) / std::log(kSpectrogramHighHz / kSpectrogramLowHz);
        const int y = kTop + int((1.0 - t) * kSpectrumHeight);
        fill(plot, kLeft - 6, y, kLeft, y + 1, kInk);
        drawText(plot, 4, float(y - 6), hz >= 1000 ? format("%.1fk", hz / 1000) : format("%.0f", hz), 1.5f, kInk);
    }
    drawText(plot, kLeft, 8, "spectrogram (Hz) and loudness (RMS per 0.5 s, dBFS); red: the wrap", 2.0f, kInk);

    // Loudness with a grid every 10 dB.
    const int loudTop = kTop + kSpectrumHeight + kGap;
    auto yOf = [&](double db) {
        return loudTop + int(std::clamp(db / kFloorDb, 0.0, 1.0) * (kLoudnessHeight - 1));
    };
    for (double db = 0; db >= kFloorDb; db -= 10) {
        fill(plot, kLeft, yOf(db), kLeft + columns, yOf(db) + 1, kGrid);
        drawText(plot, 8, float(yOf(db) - 6), format("%.0f", db), 1.5f, kInk);
    }
    const std::vector<double> curve = loudnessCurve(music, kLoudnessSeconds, 0, music.frames());
    const double perPoint = kLoudnessSeconds / kHopSeconds;
    for (size_t i = 0; i < curve.size(); ++i) {
        const int x0 = kLeft + int(double(i) * perPoint), x1 = kLeft + int(double(i + 1) * perPoint);
        const int y = yOf(curve[i]);
        fill(plot, x0, y - 1, x1, y + 2, kCurve);
        if (i > 0) {
            const int previous = yOf(curve[i - 1]);
            fill(plot, x0 - 1, std::min(previous, y), x0 + 1, std::max(previous, y) + 1, kCurve);
        }
    }

    // Time axis every 30 s, and the wrap.
    for (int s = 0; s * music.rate < int(music.frames()); s += 30) {
        const int x = kLeft + int(s / kHopSeconds);
        fill(plot, x, loudTop + kLoudnessHeight, x + 1, loudTop + kLoudnessHeight + 6, kInk);
        drawText(plot, float(x - 8), float(loudTop + kLoudnessHeight + 10), format("%.0fs", s), 1.5f, kInk);
    }
    const int wrapX = kLeft + int(double(music.wrapFrame) / double(hop));
    fill(plot, wrapX, kTop, wrapX + 1, loudTop + kLoudnessHeight, kWrap);
    writePng(argv[2], plot);

    const std::vector<double> piece = loudnessCurve(music, kLoudnessSeconds, 0, music.wrapFrame);
    const LoopSeam seam = measureSeam(music);
    std::printf("length before the loop: %.1f s (libxmp's sequence: %.1f s)\n",
                double(music.wrapFrame) / music.rate, music.sequenceSeconds);
    std::printf("loudness per 0.5 s: %.1f to %.1f dBFS, 10th-90th percentile %.1f to %.1f dBFS, whole piece %.1f dBFS\n",
                percentile(piece, 0), percentile(piece, 1), percentile(piece, 0.1), percentile(piece, 0.9),
                rmsDb(music, 0, music.wrapFrame));
    std::printf("peak: %.1f dBFS\n", 20 * std::log10(std::max(1, peakLevel(music, 0, music.frames())) / 32768.0));
    std::printf("wrap: largest step %d beside %d in the two seconds before; %.1f dBFS before, %.1f dBFS after\n",
                seam.wrapStep, seam.ordinaryStep, seam.levelBeforeDb, seam.levelAfterDb);
    return 0;
}
