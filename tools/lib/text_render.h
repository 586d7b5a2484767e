// Text drawn with the simple pixel font of stb_easy_font: for the small labels
// of the contact sheet (large captions use the stroke font).
#pragma once

#include "tools/lib/image.h"

#include <string>

// The width in font units (one unit is `scale` pixels) of a line of text.
float textWidth(const std::string& text);

// A coverage mask (one channel, 0..1) of `text` drawn with its top-left at
// (x, y) and each font unit `scale` pixels, antialiased by supersampling.
void drawTextCoverage(Image& mask, float x, float y, const std::string& text, float scale);

// Draws `text` in `colour` over an RGB picture.
void drawText(Image& image, float x, float y, const std::string& text, float scale, Rgb colour);
