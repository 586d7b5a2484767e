// The one table of full-screen sizes that the "Resolution" setting indexes; the
// configuration dialog lists the same sizes in the same order.
#pragma once

struct DisplaySize {
    int width;
    int height;
};

constexpr int displaySizeCount = 5;
extern const DisplaySize displaySizes[displaySizeCount];

// The size for a "Resolution" value; every value outside the table means 640 x 480.
DisplaySize displaySizeForResolution(int resolution);
