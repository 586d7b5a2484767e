// What the primary display can switch to: the full-screen device runs on it,
// and a size it does not offer would only make the device fail.
#pragma once

#include "shell/saver/display_list.h"

// Whether the primary display has a mode of `width` x `height` at 32 bits per
// pixel, the depth of the full-screen back buffer.
bool displayOffersSize(const DisplaySource& source, int width, int height);
