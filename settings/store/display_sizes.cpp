#include "settings/store/display_sizes.h"

const DisplaySize displaySizes[displaySizeCount] = {
    {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200},
};

DisplaySize displaySizeForResolution(int resolution)
{
    return resolution >= 0 && resolution < displaySizeCount ? displaySizes[resolution]
                                                             : displaySizes[0];
}
