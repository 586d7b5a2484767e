// Makes the texture fixtures that texture_fixtures.rc embeds in the tests, at build
// time on the host: fixture_maker OUTPUT_DIRECTORY.
#include "tests/d3dx_textures/fixture_content.h"
#include "tests/d3dx_textures/texture_files.h"

#include <cstdio>
#include <string>

namespace {

// The image sampled at each pixel's centre, so that every level of a chain shows the
// same picture.
RgbaImage smoothImage(unsigned width, unsigned height, bool withAlpha)
{
    return makeImage(width, height, [&](unsigned x, unsigned y) {
        return smoothColour((x + 0.5) / width, (y + 0.5) / height, withAlpha);
    });
}

std::vector<RgbaImage> smoothChain(unsigned width, unsigned height)
{
    std::vector<RgbaImage> levels{smoothImage(width, height, false)};
    while (width > 1 || height > 1) {
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
        levels.push_back(smoothImage(width, height, false));
    }
    return levels;
}

RgbaImage withAlphaByte(RgbaImage image, uint8_t alpha)
{
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = alpha;
    return image;
}

bool write(const std::string& path, const Bytes& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return file && std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fixture_maker OUTPUT_DIRECTORY\n");
        return 2;
    }
    std::string directory = std::string(argv[1]) + "/";
    RgbaImage ramp = makeImage(32, 32, [](unsigned x, unsigned y) { return 0xFF000000u | rampGrey(x, y) * 0x010101u; });
    const std::pair<const char*, Bytes> fixtures[] = {
        {"sky.dds", ddsDxt5File({smoothImage(64, 32, false)})},
        {"colour_chain.dds", ddsDxt5File(smoothChain(64, 32))},
        {"glow.dds", ddsDxt5File({smoothImage(16, 16, true)})},
        {"argb.dds", ddsPixelFile(smoothImage(16, 8, true), true)},
        {"xrgb.dds", ddsPixelFile(withAlphaByte(smoothImage(16, 8, false), junkAlpha), false)},
        {"map.jpg", jpegFile(smoothImage(64, 32, false), 95)},
        {"square.jpg", jpegFile(smoothImage(32, 32, false), 95)},
        {"strip.jpg", jpegFile(smoothImage(64, 4, false), 95)},
        {"ramp.bmp", bmpFile(ramp, 8)},
        {"rgb24.bmp", bmpFile(smoothImage(6, 5, false), 24)},
        {"rgb32.bmp", bmpFile(withAlphaByte(smoothImage(8, 4, false), 0), 32)},
        {"rgba32.bmp", bmpFile(smoothImage(8, 4, true), 32)},
    };
    for (const auto& [name, bytes] : fixtures) {
        if (!write(directory + name, bytes)) {
            std::fprintf(stderr, "fixture_maker: cannot write %s%s\n", directory.c_str(), name);
            return 1;
        }
    }
    return 0;
}
