#include "tests/assets/picture_formats.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#include <stb_image.h>

namespace {

uint32_t u32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 | uint32_t(b.at(at + 3)) << 24;
}

}  // namespace

std::vector<JpegSegment> jpegSegments(const std::vector<uint8_t>& file)
{
    std::vector<JpegSegment> segments;
    if (file.size() < 4 || file[0] != 0xFF || file[1] != 0xD8) return segments;
    size_t at = 2;
    while (at + 4 <= file.size() && file[at] == 0xFF) {
        uint8_t marker = file[at + 1];
        size_t length = size_t(file[at + 2]) << 8 | file[at + 3];
        if (length < 2 || at + 2 + length > file.size()) break;
        segments.push_back({marker, std::vector<uint8_t>(file.begin() + long(at + 4), file.begin() + long(at + 2 + length))});
        if (marker == 0xDA) break;
        at += 2 + length;
    }
    return segments;
}

DdsHeader ddsHeader(const std::vector<uint8_t>& b)
{
    DdsHeader h{};
    h.size = u32(b, 4);
    h.flags = u32(b, 8);
    h.height = u32(b, 12);
    h.width = u32(b, 16);
    h.linearSize = u32(b, 20);
    h.depth = u32(b, 24);
    h.mipCount = u32(b, 28);
    h.formatSize = u32(b, 76);
    h.formatFlags = u32(b, 80);
    h.fourCC = std::string(b.begin() + 84, b.begin() + 88);
    h.caps = u32(b, 108);
    h.caps2 = u32(b, 112);
    return h;
}

std::vector<uint8_t> dxt5BlockAlpha(const std::vector<uint8_t>& b, size_t at)
{
    int a0 = b.at(at), a1 = b.at(at + 1);
    int values[8] = {a0, a1};
    for (int i = 1; i <= 6; ++i) {
        if (a0 > a1) {
            values[i + 1] = ((7 - i) * a0 + i * a1) / 7;
        } else {
            values[i + 1] = i <= 4 ? ((5 - i) * a0 + i * a1) / 5 : (i == 5 ? 0 : 255);
        }
    }
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) bits |= uint64_t(b.at(at + 2 + size_t(i))) << (8 * i);
    std::vector<uint8_t> alpha;
    for (int i = 0; i < 16; ++i) alpha.push_back(uint8_t(values[bits >> (3 * i) & 7]));
    return alpha;
}

RgbPicture decodePicture(const std::vector<uint8_t>& file)
{
    RgbPicture picture;
    int channels;
    unsigned char* pixels =
        stbi_load_from_memory(file.data(), int(file.size()), &picture.width, &picture.height, &channels, 3);
    if (!pixels) return {};
    picture.rgb.assign(pixels, pixels + size_t(picture.width) * size_t(picture.height) * 3);
    stbi_image_free(pixels);
    return picture;
}
