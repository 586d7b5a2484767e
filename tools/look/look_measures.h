// Measures of what a viewer sees in a picture: the lit surface's typical
// colour, the sun's saturated disc and its rays, the stars as bright points.
// They work on 8-bit-range pictures (values 0 to 255) and serve the figure
// tool and the tests that hold the scene to its looks alike.
#pragma once

#include "tools/lib/image.h"

#include <functional>
#include <string>
#include <vector>

// Rec. 709 luma of an RGB pixel of `picture`.
double luma(const Image& picture, int x, int y);

// A picture file (BMP, JPEG or PNG) as RGB with values 0 to 255.
Image loadPicture(const std::string& path);

// Each image of an icon file as it shows over black, RGB 0 to 255.
std::vector<Image> loadIconOverBlack(const std::string& path);

struct LitSurface {
    double r = 0, g = 0, b = 0, luma = 0;  // medians
    double share = 0;                      // of the picture's pixels
};

// The medians over the lit surface: pixels whose luma and their eight
// neighbours' reach `floor` (single bright pixels, stars, do not count).
LitSurface litSurface(const Image& picture, double floor = 16);

struct Patch {
    size_t area = 0;
    double x = 0, y = 0;  // centre
};

// The connected patches (four neighbours) of the pixels of a width x height
// picture where `member(x, y)` holds; with `wrapX` the left and right edges
// meet, as on a map of the whole sky. With `labels`, each pixel's patch
// index in the result (-1 outside every patch), row by row.
std::vector<Patch> patches(int width, int height, const std::function<bool(int x, int y)>& member, bool wrapX,
                           std::vector<int>* labels = nullptr);

struct PlanetOutline {
    double rim = 0;        // median luma of the crest across the outline
    double surface = 0;    // median luma of the disc away from its outline
    size_t rimPixels = 0;  // pixels on the outline
};

// The planet in a picture of it over the sky: the largest patch of rust-red
// pixels of luma >= `floor`. Its outline is the patch's pixels beside one
// outside it (the picture's own edges do not count); at each, the crest is
// the brightest pixel within `width` of it on either side, where an
// atmosphere drawn as a bright ring shows. The surface is the patch farther
// than that from the outline.
PlanetOutline planetOutline(const Image& picture, double floor = 16, int width = 4);

// The mean luma of the outermost `width` pixels of the picture: how far a
// picture shown on black stands out as a block.
double borderMeanLuma(const Image& picture, int width = 8);

struct SunDisc {
    double x = 0, y = 0;  // centre of the saturated disc
    double radius = 0;    // of a disc of the same area, in pixels
    // How much the brightest directions (the 98th percentile) outshine the
    // typical one (the median) on circles of kRayCircles pixels around the
    // centre, in luma levels: the rays. Single stars on a circle do not
    // reach that percentile.
    double rayContrast[3] = {0, 0, 0};
};

constexpr double kRayCircles[3] = {40, 80, 120};

// The largest connected patch whose every channel reaches 250; a radius of 0
// when there is none.
SunDisc sunDisc(const Image& picture);

// Thousandths of the pixels that are nearly white (the glare figure).
double nearWhiteShare(const Image& picture);

struct Peak {
    int x = 0, y = 0;
    double value = 0;       // luma
    double background = 0;  // mean luma of the ring of 5 x 5 around it
    int halfMaximum = 0;    // connected pixels at or above half way from the background to the value
};

// The points that stand out of their surroundings by at least half of
// `floor` and reach `floor`: the largest value in their 3 x 3 neighbourhood,
// brighter than the mean of the ring of 5 x 5 around them. Brightest first.
std::vector<Peak> brightPoints(const Image& picture, double floor);

// The number of peaks at or above `level`.
int countAtLeast(const std::vector<Peak>& peaks, double level);
