#include "shell/saver/display_modes.h"

bool displayOffersSize(const DisplaySource& source, int width, int height)
{
    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    for (DWORD index = 0; source.enumDisplaySettings(nullptr, index, &mode); ++index) {
        if (static_cast<int>(mode.dmPelsWidth) == width && static_cast<int>(mode.dmPelsHeight) == height &&
            mode.dmBitsPerPel == 32)
            return true;
    }
    return false;
}
