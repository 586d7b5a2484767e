// Writes the pictures the saver's shell shows: the program icon (six images),
// the configuration dialog's picture and the preview picture, all views of
// the rendered planet.
//
//   qm_shell_pictures GENERATED_DIR   (reads the planet maps and the star
//                                      map, writes beside them)
#include "tools/lib/bitmap_files.h"
#include "tools/lib/byte_writer.h"
#include "tools/lib/dds_file.h"
#include "tools/lib/icon_file.h"
#include "tools/lib/palette.h"
#include "tools/lib/planet_maps_file.h"
#include "tools/lib/planet_view.h"

#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A close view: the volcanic rise and the canyon near the limb, which sweeps
// across the frame under the star sky, lit from a little above and behind
// the viewer, as the running scene shows the day side close in.
Image closeView(const PlanetMaps& maps, const Image& sky, int width, int height)
{
    PlanetCamera camera{{-1.95, 0.9, -0.55}, {-0.55, 0.25, -0.25}, {0, 1, 0}, 40};
    PlanetLighting light{{-0.85, 0.45, -0.3}};
    return renderView(maps, sky, camera, light, width, height, 4, 1.3f);
}

// The whole disc, lit from behind the viewer, its transparency as the
// coverage of the planet.
IconImage iconImage(const PlanetMaps& maps, int size, int bits)
{
    PlanetCamera camera{{-3.3, 1.3, -0.4}, {0, 0, 0}, {0, 1, 0}, 37};
    PlanetLighting light{{-0.9, 0.5, 0.05}};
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
    if (argc != 2) fail("usage: qm_shell_pictures GENERATED_DIR");
    std::string out = argv[1];
    PlanetMaps maps = loadPlanetMaps(out);
    Image sky = decodeDxt5Dds(readFile(out + "/star_sky.dds"));

    std::vector<IconImage> icons;
    for (int size : {16, 32, 48}) {
        for (int bits : {8, 24}) icons.push_back(iconImage(maps, size, bits));
    }
    writeFile(out + "/icon.ico", iconFile(icons));
    writeFile(out + "/bitmap_110.bmp", indexedBmpFile(quantize(closeView(maps, sky, 240, 160), 224, 0.6f)));
    writeFile(out + "/preview.bmp", indexedBmpFile(quantize(closeView(maps, sky, 152, 112), 255, 0.6f)));
    return 0;
}
