#include "tools/lib/preview_png.h"

#include "tools/lib/byte_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

void writePng(const std::string& path, const Image& image)
{
    std::vector<uint8_t> bytes = image.toBytes();
    if (!stbi_write_png(path.c_str(), image.width(), image.height(), image.channels(), bytes.data(),
                        image.width() * image.channels())) {
        fail("cannot write " + path);
    }
}
