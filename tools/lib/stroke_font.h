// A small vector font of round-ended strokes, for captions drawn large enough
// that a pixel font would look blocky. It knows only the characters our
// captions use and refuses others.
#pragma once

#include "tools/lib/image.h"

#include <string>

// The width in pixels of `text` with capitals `capHeight` pixels tall.
float strokeTextWidth(const std::string& text, float capHeight);

// The distance in pixels from each pixel to the nearest stroke centre line
// of `text` placed with its top-left at (x, y); pixels farther than `reach`
// keep `reach`. One channel.
Image strokeTextDistance(int width, int height, float x, float y, const std::string& text, float capHeight,
                         float reach);
