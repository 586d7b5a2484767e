// Writes the pictures the saver's shell shows: the program icon (six images),
// the configuration dialog's picture and the preview picture, all views of
// the rendered planet.
//
//   qm_shell_pictures OUTPUT_DIR
#include "byte_writer.h"
#include "bitmap_files.h"
#include "icon_file.h"
#include "noise.h"
#include "palette.h"
#include "planet_view.h"
#include "star_points.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A quick stand-in surface until the generated planet maps are wired in:
// ochre plains with darker mottling and white caps.
PlanetMaps provisionalMaps()
{
    PlanetMaps maps{Image(512, 256, 3), Image(512, 256, 3)};
    for (int y = 0; y < 256; ++y) {
        double theta = (y + 0.5) / 256 * kPi;
        for (int x = 0; x < 512; ++x) {
            double phi = (x + 0.5) / 512 * 2 * kPi;
            Vec3 p{-std::sin(phi) * std::sin(theta), std::cos(theta), std::cos(phi) * std::sin(theta)};
            float dark = fbm3(p * 2.5, 5, 0.55f, 11);
            Rgb plains{0.76f, 0.45f, 0.26f}, maria{0.42f, 0.25f, 0.16f};
            Rgb c = mix(plains, maria, std::clamp(dark * 2.0f + 0.3f, 0.0f, 1.0f));
            if (std::fabs(p.y) > 0.93) c = mix(c, Rgb{0.93f, 0.9f, 0.88f}, 0.9f);
            maps.colour.setRgb(x, y, c);
            maps.normal.setRgb(x, y, Rgb{0.5f, 0.5f, 1.0f});
        }
    }
    return maps;
}

// A close view: the lit limb of the planet sweeping across the frame.
Image closeView(const PlanetMaps& maps, int width, int height, uint64_t starSeed)
{
    Image picture(width, height, 3);
    drawStarPoints(picture, width * height / 180, starSeed);
    PlanetCamera camera{{0.6, 0.55, 2.3}, {-0.35, 0.05, 0}, {0, 1, 0}, 42};
    PlanetLighting light{{1.0, 0.35, 0.6}, 1.7f};
    composite(picture, renderPlanet(maps, camera, light, width, height, 4));
    return picture;
}

// The whole disc, its transparency as the coverage of the planet.
IconImage iconImage(const PlanetMaps& maps, int size, int bits)
{
    PlanetCamera camera{{0, 0.4, 3.6}, {0, 0, 0}, {0, 1, 0}, 33};
    PlanetLighting light{{1.0, 0.45, 0.9}, 2.0f};
    Image layer = renderPlanet(maps, camera, light, size, size, 6);
    IconImage icon{Image(size, size, 3), Image(size, size, 1), bits};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float* p = layer.pixel(x, y);
            // The mask is hard, so a partly covered rim pixel keeps the colour
            // it would have over black: the planet seen against space.
            icon.colour.setRgb(x, y, Rgb{p[0], p[1], p[2]});
            icon.coverage.pixel(x, y)[0] = p[3];
        }
    }
    return icon;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) fail("usage: qm_shell_pictures OUTPUT_DIR");
    std::string out = argv[1];
    PlanetMaps maps = provisionalMaps();

    std::vector<IconImage> icons;
    for (int size : {16, 32, 48}) {
        for (int bits : {8, 24}) icons.push_back(iconImage(maps, size, bits));
    }
    writeFile(out + "/icon.ico", iconFile(icons));
    writeFile(out + "/bitmap_110.bmp", indexedBmpFile(quantize(closeView(maps, 240, 160, 110), 224, 0.6f)));
    writeFile(out + "/preview.bmp", indexedBmpFile(quantize(closeView(maps, 152, 112, 247), 255, 0.6f)));
    return 0;
}
