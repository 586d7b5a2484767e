// Measures of a rendered piece: its loudness over time and how smoothly it
// passes from its end into its start.
#pragma once

#include "tools/music/music_render.h"

#include <vector>

// RMS of both channels in dB of full scale over frames [from, to); silence
// gives -120.
double rmsDb(const MusicRendering& music, size_t from, size_t to);

// RMS in dBFS of consecutive windows of `seconds` over frames [from, to).
std::vector<double> loudnessCurve(const MusicRendering& music, double seconds, size_t from, size_t to);

// The largest change between neighbouring samples of either channel over
// frames [from, to).
int largestStep(const MusicRendering& music, size_t from, size_t to);

// The largest magnitude of either channel over frames [from, to).
int peakLevel(const MusicRendering& music, size_t from, size_t to);

// The value below which the fraction `q` (0..1) of the values lie.
double percentile(std::vector<double> values, double q);

// The wrap seen up close: the largest sample step within a few milliseconds
// of it against the largest in the two seconds before that, and the loudness
// of the second before against the second after.
struct LoopSeam {
    int wrapStep, ordinaryStep;
    double levelBeforeDb, levelAfterDb;
};
LoopSeam measureSeam(const MusicRendering& music);
