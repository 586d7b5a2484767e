#include "planet_maps_file.h"

#include "byte_writer.h"
#include "dds_file.h"
#include "jpeg_file.h"

PlanetMaps loadPlanetMaps(const std::string& directory)
{
    return {decodeDxt5Dds(readFile(directory + "/planet_colour.dds")),
            decodeJpeg(readFile(directory + "/planet_normal.jpg"))};
}
