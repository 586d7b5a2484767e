#include "tools/preview/resource_pictures.h"

#include "tools/lib/byte_writer.h"
#include "tools/lib/dds_file.h"
#include "tools/lib/icon_file.h"

#include <cstring>

// An independent decoder for JPEG and BMP (not the libjpeg the generators
// use), so a preview also shows that the files read back elsewhere.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#include <stb/stb_image.h>

namespace {

enum class Kind { Dds, Picture, Icon };

struct Entry {
    const char* number;
    const char* file;
    Kind kind;
};

// The order of the contact sheet.
const Entry kEntries[] = {
    {"410", "planet_colour.dds", Kind::Dds},   {"412", "planet_normal.jpg", Kind::Picture},
    {"400", "star_sky.dds", Kind::Dds},        {"235", "loading_picture.jpg", Kind::Picture},
    {"234", "loading_bar.jpg", Kind::Picture}, {"360", "sun_glow.dds", Kind::Dds},
    {"361", "sun_rays_long.jpg", Kind::Picture}, {"362", "sun_rays_soft.jpg", Kind::Picture},
    {"363", "sun_core.jpg", Kind::Picture},
    {"380", "flare_380.bmp", Kind::Picture}, {"381", "flare_381.bmp", Kind::Picture},
    {"382", "flare_382.bmp", Kind::Picture}, {"383", "flare_383.bmp", Kind::Picture},
    {"384", "flare_384.bmp", Kind::Picture}, {"385", "flare_385.bmp", Kind::Picture},
    {"386", "flare_386.bmp", Kind::Picture}, {"387", "flare_387.bmp", Kind::Picture},
    {"388", "flare_388.bmp", Kind::Picture}, {"389", "flare_389.bmp", Kind::Picture},
    {"390", "flare_390.bmp", Kind::Picture}, {"391", "flare_391.bmp", Kind::Picture},
    {"392", "flare_392.bmp", Kind::Picture}, {"393", "flare_393.bmp", Kind::Picture},
    {"394", "flare_394.bmp", Kind::Picture}, {"395", "flare_395.bmp", Kind::Picture},
    {"110", "bitmap_110.bmp", Kind::Picture}, {"247", "preview.bmp", Kind::Picture},
    {"101", "icon.ico", Kind::Icon},
};

Image fromBytes(const unsigned char* pixels, int width, int height)
{
    Image image(width, height, 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &pixels[(size_t(y) * width + x) * 3];
            image.setRgb(x, y, Rgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f});
        }
    }
    return image;
}

Image decodePicture(const std::vector<uint8_t>& file, const std::string& name)
{
    int width, height, channels;
    unsigned char* pixels = stbi_load_from_memory(file.data(), int(file.size()), &width, &height, &channels, 3);
    if (!pixels) fail("cannot decode " + name);
    Image image = fromBytes(pixels, width, height);
    stbi_image_free(pixels);
    return image;
}

// An icon's images over a mid-grey backdrop, so their transparent corners show.
std::vector<Image> decodeIcon(const std::vector<uint8_t>& file)
{
    std::vector<Image> images;
    for (const IconImage& icon : readIconFile(file)) {
        Image image = icon.colour;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (icon.coverage.pixel(x, y)[0] < 0.5f) image.setRgb(x, y, Rgb{0.5f, 0.5f, 0.5f});
            }
        }
        images.push_back(image);
    }
    return images;
}

}  // namespace

std::vector<ResourcePicture> resourcePictures(const std::string& generatedDir)
{
    std::vector<ResourcePicture> pictures;
    for (const Entry& entry : kEntries) {
        std::vector<uint8_t> file = readFile(generatedDir + "/" + entry.file);
        ResourcePicture picture{std::string(entry.number) + "_" + entry.file, {}};
        picture.name = picture.name.substr(0, picture.name.rfind('.'));
        if (entry.kind == Kind::Dds) {
            // The colours, and the alpha channel when it is not opaque throughout.
            Image rgba = decodeDxt5Dds(file);
            Image rgb(rgba.width(), rgba.height(), 3), alpha(rgba.width(), rgba.height(), 3);
            bool opaque = true;
            for (int y = 0; y < rgba.height(); ++y) {
                for (int x = 0; x < rgba.width(); ++x) {
                    float a = rgba.pixel(x, y)[3];
                    rgb.setRgb(x, y, rgba.rgb(x, y));
                    alpha.setRgb(x, y, Rgb{a, a, a});
                    opaque = opaque && a == 1.0f;
                }
            }
            picture.pictures.push_back(rgb);
            if (!opaque) picture.pictures.push_back(alpha);
        } else if (entry.kind == Kind::Icon) {
            picture.pictures = decodeIcon(file);
        } else {
            picture.pictures.push_back(decodePicture(file, entry.file));
        }
        pictures.push_back(std::move(picture));
    }
    return pictures;
}
