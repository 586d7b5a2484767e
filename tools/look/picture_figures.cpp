// Prints how our own pictures of the planet sit on the screen, one figure a
// line, for each picture named (BMP, JPEG, PNG, or an icon file, each of
// whose images is measured over black):
//
//   outline PICTURE RIM SURFACE RATIO   median luma of the brightest pixels
//                                       across the planet's outline (within
//                                       4 pixels of it) and of the rest of
//                                       its disc, and the first over the
//                                       second ("-" when all is outline): an
//                                       atmosphere drawn as a pale outline
//                                       shows as a ratio well over 1
//   border PICTURE MEAN                 mean luma of the picture's outermost
//                                       8 pixels: a picture shown on black
//                                       reads as a pasted block when it is
//                                       much over 0
//
//   qm_picture_figures PICTURE...
#include "tools/lib/byte_writer.h"
#include "tools/look/look_measures.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool endsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

void printFigures(const std::string& name, const Image& picture)
{
    PlanetOutline outline = planetOutline(picture);
    // A small icon is all outline: no surface to set the rim against.
    char ratio[16] = "-";
    if (outline.surface > 0) std::snprintf(ratio, sizeof ratio, "%.2f", outline.rim / outline.surface);
    std::printf("figure outline %s %.1f %.1f %s\n", name.c_str(), outline.rim, outline.surface, ratio);
    std::printf("figure border %s %.1f\n", name.c_str(), borderMeanLuma(picture));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) fail("usage: qm_picture_figures PICTURE...");
    for (int k = 1; k < argc; ++k) {
        std::string path = argv[k];
        if (!endsWith(path, ".ico")) {
            printFigures(path, loadPicture(path));
            continue;
        }
        std::vector<Image> images = loadIconOverBlack(path);
        for (size_t i = 0; i < images.size(); ++i) {
            printFigures(path + "#" + std::to_string(images[i].width()) + "-" + std::to_string(i), images[i]);
        }
    }
    return 0;
}
