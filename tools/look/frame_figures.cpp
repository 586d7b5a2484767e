// Prints what a viewer sees in the frames the held-moment run keeps, one
// figure a line ("figure NAME MOMENT VALUES..."), and the same lit-surface
// figure for any pictures named after them, so the pictures can be held to
// the scene:
//
//   lit-surface MOMENT R G B LUMA SHARE  medians over the lit pixels of the
//                                        close frame with the sun behind the
//                                        camera (or of a picture); SHARE in
//                                        thousandths of the frame
//   sun MOMENT RADIUS RAYS40 RAYS80 RAYS120 GLARE
//                                        every moment: the radius (pixels) of
//                                        the disc saturated in every channel,
//                                        the rays' lead over the typical light
//                                        on circles of 40, 80 and 120 pixels
//                                        around it, and the nearly white share
//                                        (thousandths)
//   stars MOMENT N200 N50 PEAK10 HALF10  far out with the sun far behind:
//                                        bright points at >= 200 and >= 50
//                                        luma; of the ten brightest the least
//                                        peak and the most pixels above half
//                                        their peak
//
//   qm_frame_figures SHOTS_DIR [PICTURE...]   (SHOTS_DIR holds moment-*.bmp)
#include "tools/lib/byte_writer.h"
#include "tools/look/look_measures.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

void printLitSurface(const std::string& name, const Image& picture)
{
    LitSurface s = litSurface(picture);
    std::printf("figure lit-surface %s %.0f %.0f %.0f %.1f %.0f\n", name.c_str(), s.r, s.g, s.b, s.luma, s.share * 1000);
}

}  // namespace

const char* const kMoments[] = {"close-sun-far-behind", "close-sun-behind-the-camera", "middle-sun-clear",
                                "middle-sun-at-the-limb", "middle-sun-far-behind", "far-sun-clear",
                                "far-sun-at-the-limb", "far-sun-far-behind", "far-sun-behind-the-camera"};

int main(int argc, char** argv)
{
    if (argc < 2) fail("usage: qm_frame_figures SHOTS_DIR [PICTURE...]");
    const std::string shots = argv[1] + std::string("/moment-");

    printLitSurface("close-sun-behind-the-camera", loadPicture(shots + "close-sun-behind-the-camera.bmp"));

    for (const char* moment : kMoments) {
        Image frame = loadPicture(shots + moment + ".bmp");
        SunDisc disc = sunDisc(frame);
        std::printf("figure sun %s %.1f %.0f %.0f %.0f %.1f\n", moment, disc.radius, disc.rayContrast[0],
                    disc.rayContrast[1], disc.rayContrast[2], nearWhiteShare(frame));
    }

    std::vector<Peak> stars = brightPoints(loadPicture(shots + "far-sun-far-behind.bmp"), 50);
    double least = 0;
    int widest = 0;
    for (size_t k = 0; k < std::min<size_t>(10, stars.size()); ++k) {
        least = stars[k].value;
        widest = std::max(widest, stars[k].halfMaximum);
    }
    std::printf("figure stars far-sun-far-behind %d %d %.0f %d\n", countAtLeast(stars, 200), countAtLeast(stars, 50),
                least, widest);

    for (int k = 2; k < argc; ++k) printLitSurface(argv[k], loadPicture(argv[k]));
    return 0;
}
