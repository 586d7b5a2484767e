// A picture of a rendered piece's spectrum over time: one column per hop,
// frequency on a logarithmic scale from low (bottom) to high (top).
#pragma once

#include "tools/lib/image.h"
#include "tools/music/music_render.h"

constexpr double kSpectrogramLowHz = 40.0;
constexpr double kSpectrogramHighHz = 16000.0;

// An RGB picture `height` rows tall with one column per `hopSeconds` over
// frames [from, to); colour runs from black (-100 dBFS) to pale yellow (-10).
Image spectrogramImage(const MusicRendering& music, size_t from, size_t to, double hopSeconds, int height);
