#include "tools/lib/planet_maps_file.h"

#include "tools/lib/byte_writer.h"
#include "tools/lib/dds_file.h"
#include "tools/lib/jpeg_file.h"

PlanetMaps loadPlanetMaps(const std::string& directory)
{
    return {decodeDxt5Dds(readFile(directory + "/planet_colour.dds")),
            decodeJpeg(readFile(directory + "/planet_normal.jpg"))};
}
