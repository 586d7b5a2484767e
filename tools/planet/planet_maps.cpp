// Writes the planet's colour map (DXT5 DDS with its full mip chain) and its
// tangent-space normal map (JPEG), both made from one model of the planet.
//
//   qm_planet_maps OUTPUT_DIR
#include "tools/lib/byte_writer.h"
#include "tools/lib/dds_file.h"
#include "tools/lib/jpeg_file.h"
#include "tools/planet/planet_model.h"
#include "tools/planet/surface_maps.h"

#include <string>

namespace {

// Relief is exaggerated so that the lit planet shows it from afar.
constexpr double kReliefExaggeration = 4.0;

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) fail("usage: qm_planet_maps OUTPUT_DIR");
    std::string out = argv[1];
    SphereGrid grid(4096, 2048);
    PlanetLayers layers(grid);
    buildPlanet(layers);
    writeFile(out + "/planet_colour.dds", dxt5DdsFile(colourMap(layers), true));
    writeFile(out + "/planet_normal.jpg", jpegFile(normalMap(layers, kReliefExaggeration), {90, ""}));
    return 0;
}
