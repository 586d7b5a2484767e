// Writes the loading screen's two pictures: the planet rendered from its
// final maps over the star map with a caption announcing the loading near its
// foot, fading into black towards the edges (512 x 512), and the progress bar's strip of orange segments on black
// (256 x 16). Both JPEG.
//
//   qm_loading_pictures GENERATED_DIR   (reads the maps, writes beside them)
#include "tools/lib/byte_writer.h"
#include "tools/lib/dds_file.h"
#include "tools/lib/jpeg_file.h"
#include "tools/lib/planet_maps_file.h"
#include "tools/lib/shaping.h"
#include "tools/lib/stroke_font.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The loading screen shows the picture on black: the stars fade out in a
// circle well inside its edges, so no square shows around the planet.
void featherIntoBlack(Image& picture)
{
    double half = picture.width() / 2.0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            double r = std::hypot(x + 0.5 - half, y + 0.5 - half) / half;
            picture.setRgb(x, y, picture.rgb(x, y) * float(1 - smoothstep(0.7, 0.97, r)));
        }
    }
}

Image loadingPicture(const PlanetMaps& maps, const Image& sky)
{
    // The volcanic rise with the great shield in the middle and the canyon
    // towards the lower right, seen from above their latitude with the
    // northern cap in view: the whole disc in the frame, lit from a little
    // above and behind the viewer, as bright as the scene will show it; the
    // caption sits just below the disc.
    Vec3 towardsEye = normalize(Vec3{-0.765, 0.4275, 0.482});
    PlanetCamera camera{towardsEye * 3.3, {0, -0.13, 0}, {0, 1, 0}, 44};
    PlanetLighting light{towardsEye + Vec3{0, 0.15, 0}};
    Image picture = renderSky(sky, camera, 512, 512, 3, 1.0f);
    featherIntoBlack(picture);
    composite(picture, renderPlanet(maps, camera, light, 512, 512, 3));

    // The caption in round, antialiased strokes: a warm glow around them,
    // then the letters with a soft edge one pixel wide.
    const std::string caption = "LOADING . . .";
    const float capHeight = 24, halfStroke = 1.9f, reach = 14;
    float x = std::round((512 - strokeTextWidth(caption, capHeight)) / 2), y = 452;
    Image distance = strokeTextDistance(512, 512, x, y, caption, capHeight, reach);
    for (int py = 0; py < 512; ++py) {
        for (int px = 0; px < 512; ++px) {
            float d = distance.pixel(px, py)[0];
            if (d >= reach) continue;
            float glow = 0.5f * std::exp(-std::pow(d / 6.5f, 2.0f));
            float ink = std::clamp(halfStroke + 0.5f - d, 0.0f, 1.0f);
            Rgb c = picture.rgb(px, py) + Rgb{0.6f, 0.3f, 0.1f} * glow;
            picture.setRgb(px, py, mix(c, Rgb{1.0f, 0.88f, 0.68f}, ink));
        }
    }
    return picture;
}

// Distance in pixels from (x, y) to a box of half size (hx, hy) around the
// origin with corners rounded by `round` (negative inside).
double roundedBoxDistance(double x, double y, double hx, double hy, double round)
{
    double qx = std::fabs(x) - (hx - round), qy = std::fabs(y) - (hy - round);
    double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - round;
}

// Sixteen orange segments like lit glass: rounded, golden along the top and
// deeper orange below, each in a faint warm glow that dies out well before
// the black between them.
Image loadingBar()
{
    const Rgb top{1.0f, 0.80f, 0.42f}, bottom{0.90f, 0.36f, 0.05f}, glow{0.95f, 0.38f, 0.06f};
    Image bar(256, 16, 3);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 256; ++x) {
            double cx = std::fmod(x + 0.5, 16.0) - 8.0, cy = y + 0.5 - 8.0;
            double d = roundedBoxDistance(cx, cy, 5.6, 4.8, 2.0);
            double inside = std::clamp(0.5 - d, 0.0, 1.0);
            double depth = std::clamp((cy + 4.8) / 9.6, 0.0, 1.0);
            Rgb body = mix(top, bottom, float(smoothstep(0.1, 1.0, depth)));
            // A bright glint along the upper edge, a little light in the middle.
            double shine = 1.0 + 0.25 * std::exp(-std::pow((cy + 2.8) / 1.2, 2)) + 0.1 * std::exp(-cx * cx / 10);
            double halo = 0.3 * std::exp(-std::max(d, 0.0) / 1.3);
            bar.setRgb(x, y, body * float(inside * shine) + glow * float((1 - inside) * halo));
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
