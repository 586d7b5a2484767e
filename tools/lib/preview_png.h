// PNG output for the contact sheet that lets people look at every picture.
#pragma once

#include "tools/lib/image.h"

#include <string>

// Writes a 1-, 3- or 4-channel picture as an 8-bit PNG file.
void writePng(const std::string& path, const Image& image);
