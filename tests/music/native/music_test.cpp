// The music as a listener would meet it: played by libxmp from the module
// file the build made, for its length, its loop, its dynamics and its tuning.
#include "tools/lib/byte_writer.h"
#include "tools/music/instruments.h"
#include "tools/music/loudness.h"
#include "tools/music/music_render.h"
#include "tools/music/xm_module.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

const MusicRendering& piece()
{
    static MusicRendering music;
    static bool rendered = false;
    if (!rendered) {
        std::string error;
        EXPECT_TRUE(renderMusic(QM_MUSIC_FILE, 10.0, music, error)) << error;
        rendered = true;
    }
    return music;
}

double seconds(size_t frames) { return double(frames) / piece().rate; }

TEST(Music, PlaysThroughLibxmpAudiblyWithoutClipping)
{
    const MusicRendering& music = piece();
    ASSERT_GT(music.frames(), 0u);
    const int peak = peakLevel(music, 0, music.frames());
    EXPECT_GT(peak, 32768 / 8) << "quieter than -18 dBFS at its loudest";
    EXPECT_LT(peak, 32767) << "reaches full scale";
}

TEST(Music, LastsTwoToFourMinutesBeforeItLoops)
{
    const MusicRendering& music = piece();
    EXPECT_GE(music.sequenceSeconds, 120.0);
    EXPECT_LE(music.sequenceSeconds, 240.0);
    // The wrap heard in the rendering is where libxmp says the piece ends.
    EXPECT_NEAR(seconds(music.wrapFrame), music.sequenceSeconds, 0.1);
}

TEST(Music, LoopsWithoutAClickOrAJumpInLoudness)
{
    const LoopSeam seam = measureSeam(piece());
    EXPECT_GT(seam.ordinaryStep, 0);
    EXPECT_LE(seam.wrapStep, seam.ordinaryStep);
    EXPECT_NEAR(seam.levelAfterDb, seam.levelBeforeDb, 3.0);
}

TEST(Music, BuildsUpAndRecedesAgain)
{
    const MusicRendering& music = piece();
    const std::vector<double> curve = loudnessCurve(music, 0.5, 0, music.wrapFrame);
    ASSERT_GT(curve.size(), 100u);
    const double quiet = percentile(curve, 0.1), loud = percentile(curve, 0.9);
    EXPECT_GE(loud - quiet, 6.0) << "quiet " << quiet << " dBFS, loud " << loud << " dBFS";
    // Quiet around the loop point, loudest in between.
    const size_t edge = size_t(20 * music.rate);
    EXPECT_LE(rmsDb(music, 0, edge), loud - 6.0);
    EXPECT_LE(rmsDb(music, music.wrapFrame - edge, music.wrapFrame), loud - 6.0);
}

TEST(Music, ComposerWritesTheSameBytesEveryRun)
{
    const std::vector<uint8_t> built = readFile(QM_MUSIC_FILE);
    for (const char* name : {"/again_1.xm", "/again_2.xm"}) {
        const std::string path = std::string(QM_SCRATCH_DIR) + name;
        ASSERT_EQ(std::system((std::string(QM_COMPOSER) + " " + path).c_str()), 0);
        EXPECT_TRUE(readFile(path) == built) << path << " differs from " << QM_MUSIC_FILE;
    }
    EXPECT_GT(built.size(), 100u * 1024);
    EXPECT_LT(built.size(), 2u * 1024 * 1024);
}

// The strongest frequency of a rendering, between `low` and `high` Hz.
double strongestFrequency(const MusicRendering& music, size_t from, size_t length, double low, double high)
{
    std::vector<double> mono(length);
    for (size_t i = 0; i < length; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(6.283185307179586 * double(i) / double(length));
        mono[i] = hann * (music.samples[(from + i) * 2] + music.samples[(from + i) * 2 + 1]);
    }
    std::vector<fftw_complex> spectrum(length / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(int(length), mono.data(), spectrum.data(), FFTW_ESTIMATE);
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    const double binHz = double(music.rate) / double(length);
    auto magnitude = [&](size_t k) { return std::log(std::hypot(spectrum[k][0], spectrum[k][1]) + 1e-9); };
    size_t best = size_t(low / binHz);
    for (size_t k = best; k <= size_t(high / binHz); ++k) {
        if (magnitude(k) > magnitude(best)) best = k;
    }
    // The peak between bins, from the parabola through its neighbours.
    const double a = magnitude(best - 1), b = magnitude(best), c = magnitude(best + 1);
    return (double(best) + 0.5 * (a - c) / (a - 2 * b + c)) * binHz;
}

// Each instrument alone playing A-4 sounds at 440 Hz, so the parts agree.
TEST(Music, EveryInstrumentIsInTune)
{
    const std::vector<XmInstrument> instruments = makeInstruments();
    // The pads spread each harmonic over a band (22 and 60 cents), so their
    // strongest frequency wanders a little; the others are clear tones.
    const struct {
        InstrumentId id;
        const char* name;
        double toleranceCents;
    } cases[] = {{kPad, "pad", 12}, {kAir, "air", 12}, {kGlass, "glass", 2}, {kBass, "bass", 2}, {kPluck, "pluck", 2}};
    for (const auto& c : cases) {
        XmModule module;
        module.channels = 2;
        module.bpm = 50;
        module.order = {0};
        XmPattern pattern;
        pattern.rows = 16;
        pattern.cells.resize(32);
        pattern.cells[0] = XmCell{58, uint8_t(c.id), 0x50, 0, 0}; // A-4 at full volume
        module.patterns = {pattern};
        module.instruments = instruments;
        const std::string path = std::string(QM_SCRATCH_DIR) + "/tuning.xm";
        writeFile(path, encodeXm(module));

        MusicRendering music;
        std::string error;
        ASSERT_TRUE(renderMusic(path, 0.0, music, error)) << error;
        // A second of sound once the slowest attack has passed.
        const size_t from = size_t(0.2 * music.rate), length = size_t(music.rate);
        ASSERT_GE(music.frames(), from + length);
        const double hz = strongestFrequency(music, from, length, 300, 600);
        EXPECT_NEAR(1200 * std::log2(hz / 440.0), 0.0, c.toleranceCents) << c.name << " plays " << hz << " Hz";
    }
}

} // namespace
