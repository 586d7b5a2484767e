// Writes the loading screen's two pictures: the planet rendered from its
// final maps over the star map with a caption announcing the loading near its
// foot (512 x 512), and the progress bar's strip of orange segments on black
// (256 x 16). Both JPEG.
//
//   qm_loading_pictures GENERATED_DIR   (reads the maps, writes beside them)
#include "byte_writer.h"
#include "dds_file.h"
#include "jpeg_file.h"
#include "planet_maps_file.h"
#include "shaping.h"
#include "text_render.h"

#include <cmath>
#include <string>

namespace {

Image loadingPicture(const PlanetMaps& maps, const Image& sky)
{
    // The volcanic rise and the great canyon, seen from above their latitude
    // with the northern cap in view, lit from the upper right so the
    // terminator crosses the left of the disc.
    PlanetCamera camera{{-3.24, 1.54, -0.43}, {0, -0.12, 0}, {0, 1, 0}, 44};
    PlanetLighting light{{-0.33, 0.41, -0.9}, 1.8f};
    Image picture = renderView(maps, sky, camera, light, 512, 512, 3, 1.0f);

    const std::string caption = "LOADING . . .";
    const float scale = 3.0f;
    float x = (512 - textWidth(caption) * scale) / 2, y = 452;
    // A soft warm glow behind the letters, then the letters themselves.
    Image glow(512, 512, 1);
    drawTextCoverage(glow, x, y, caption, scale);
    for (int pass = 0; pass < 3; ++pass) glow = halve(glow);
    for (int py = 0; py < 512; ++py) {
        for (int px = 0; px < 512; ++px) {
            float g = 0;
            glow.sampleWrapX(px / 8.0, py / 8.0, &g);
            picture.setRgb(px, py, picture.rgb(px, py) + Rgb{0.55f, 0.28f, 0.12f} * (g * 0.9f));
        }
    }
    drawText(picture, x, y, caption, scale, Rgb{1.0f, 0.86f, 0.66f});
    return picture;
}

// Sixteen orange segments, brighter along their upper edge like lit glass.
Image loadingBar()
{
    Image bar(256, 16, 3);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 256; ++x) {
            double inSegment = std::fmod(x + 0.5, 16.0);
            double across = smoothstep(0.5, 2.0, inSegment) * smoothstep(15.5, 14.0, inSegment);
            double vertical = smoothstep(2.5, 4.0, y + 0.5) * smoothstep(13.5, 12.0, y + 0.5);
            double shine = 1.0 + 0.35 * smoothstep(9.0, 4.0, y + 0.5);
            float v = float(across * vertical * shine);
            bar.setRgb(x, y, Rgb{0.98f, 0.52f, 0.12f} * v);
        }
    }
    return bar;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) fail("usage: qm_loading_pictures GENERATED_DIR");
    std::string dir = argv[1];
    PlanetMaps maps = loadPlanetMaps(dir);
    Image sky = decodeDxt5Dds(readFile(dir + "/star_sky.dds"));
    writeFile(dir + "/loading_picture.jpg", jpegFile(loadingPicture(maps, sky), {90, ""}));
    writeFile(dir + "/loading_bar.jpg", jpegFile(loadingBar(), {90, ""}));
    return 0;
}
