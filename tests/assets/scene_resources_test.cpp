// The scene's data resources: each present under its number in the stated
// language, in the stated encoding, and showing what it should.
#include "tests/assets/picture_formats.h"
#include "tests/assets/resource_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

class SceneResources : public testing::Test {
protected:
    static void SetUpTestSuite() { image = new ResourceImage(rendererImagePath()); }
    static void TearDownTestSuite()
    {
        delete image;
        image = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(*image) << rendererImagePath(); }
    static std::vector<uint8_t> data(int id) { return image->bytes(RT_RCDATA, id, kRussian); }

    static ResourceImage* image;
};

ResourceImage* SceneResources::image = nullptr;

TEST_F(SceneResources, EachIsStoredOnceInRussian)
{
    std::vector<int> ids{234, 235, 360, 361, 362, 363, 400, 410, 412, 420, 500, 501};
    for (int id = 380; id <= 395; ++id) ids.push_back(id);
    for (int id : ids) EXPECT_EQ(image->languages(RT_RCDATA, id), std::vector<WORD>{kRussian}) << id;
}

struct DdsCase {
    int id;
    uint32_t width, height;
    bool mipChain;
    size_t dataBytes;
};

const DdsCase kDds[] = {
    {360, 256, 256, false, 65536},
    {400, 4096, 2048, false, 8388608},
    {410, 4096, 2048, true, 11184848},
};

TEST_F(SceneResources, DdsFilesHaveTheStatedHeaderAndDataSize)
{
    for (const DdsCase& c : kDds) {
        SCOPED_TRACE(c.id);
        std::vector<uint8_t> file = data(c.id);
        ASSERT_GE(file.size(), 128u);
        EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "DDS ");
        DdsHeader h = ddsHeader(file);
        EXPECT_EQ(h.size, 124u);
        EXPECT_EQ(h.flags, c.mipChain ? 0xA1007u : 0x81007u);
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.height, c.height);
        EXPECT_EQ(h.linearSize, c.width * c.height);  // DXT5: one byte per texel
        EXPECT_EQ(h.formatSize, 32u);
        EXPECT_EQ(h.formatFlags, 4u);  // four-character code
        EXPECT_EQ(h.fourCC, "DXT5");
        EXPECT_EQ(h.caps, c.mipChain ? 0x401008u : 0x1000u);
        if (c.mipChain) {
            EXPECT_EQ(h.mipCount, 13u);
        }
        EXPECT_EQ(file.size(), 128 + c.dataBytes);
    }
}

TEST_F(SceneResources, StarMapAndColourMapAreOpaqueOnEveryLevel)
{
    for (int id : {400, 410}) {
        std::vector<uint8_t> file = data(id);
        ASSERT_GT(file.size(), 128u);
        size_t translucent = 0;
        for (size_t at = 128; at + 16 <= file.size(); at += 16) {
            for (uint8_t a : dxt5BlockAlpha(file, at)) translucent += a != 255;
        }
        EXPECT_EQ(translucent, 0u) << id;
    }
}

TEST_F(SceneResources, SunGlowAlphaIsASoftDisc)
{
    std::vector<uint8_t> file = data(360);
    ASSERT_EQ(file.size(), 128u + 65536u);
    auto alphaAt = [&](int x, int y) { return dxt5BlockAlpha(file, 128 + (size_t(y / 4) * 64 + size_t(x / 4)) * 16)[size_t(y % 4 * 4 + x % 4)]; };
    EXPECT_GT(alphaAt(128, 128), 240);
    EXPECT_GT(alphaAt(128, 64), alphaAt(128, 16));  // fading outwards
    EXPECT_GT(alphaAt(128, 64), 40);
    EXPECT_EQ(alphaAt(0, 0), 0);
    EXPECT_EQ(alphaAt(255, 128), 0);
}

struct JpegCase {
    int id;
    int width, height;
    bool xmp;
};

const JpegCase kJpegs[] = {
    {234, 256, 16, false},  {235, 512, 512, false}, {361, 512, 512, true},
    {362, 256, 256, true},  {363, 128, 128, true},  {412, 4096, 2048, false},
};

TEST_F(SceneResources, JpegsAreBaselineFullColourWithJfifAndAdobeMarkers)
{
    for (const JpegCase& c : kJpegs) {
        SCOPED_TRACE(c.id);
        std::vector<JpegSegment> segments = jpegSegments(data(c.id));
        ASSERT_FALSE(segments.empty());
        EXPECT_EQ(segments[0].marker, 0xE0);
        EXPECT_EQ(std::string(segments[0].data.begin(), segments[0].data.begin() + 5), std::string("JFIF\0", 5));
        bool adobe = false, xmp = false, baseline = false;
        for (const JpegSegment& s : segments) {
            adobe = adobe || (s.marker == 0xEE && s.data.size() >= 5 && std::memcmp(s.data.data(), "Adobe", 5) == 0);
            xmp = xmp || (s.marker == 0xE1 && s.data.size() > 29 &&
                          std::memcmp(s.data.data(), "http://ns.adobe.com/xap/1.0/", 29) == 0);
            bool frame = s.marker >= 0xC0 && s.marker <= 0xCF && s.marker != 0xC4 && s.marker != 0xC8 && s.marker != 0xCC;
            if (!frame) continue;
            ASSERT_EQ(s.marker, 0xC0) << "only baseline frames";
            baseline = true;
            ASSERT_EQ(s.data.size(), 6u + 3 * 3);
            EXPECT_EQ(s.data[0], 8);  // bits per sample
            EXPECT_EQ(s.data[1] << 8 | s.data[2], c.height);
            EXPECT_EQ(s.data[3] << 8 | s.data[4], c.width);
            EXPECT_EQ(s.data[5], 3);
            for (int k = 0; k < 3; ++k) EXPECT_EQ(s.data[6 + 3 * k + 1], 0x11) << "component " << k;
        }
        EXPECT_TRUE(baseline);
        EXPECT_TRUE(adobe);
        EXPECT_EQ(xmp, c.xmp);
    }
}

TEST_F(SceneResources, FlarePicturesAreGreyBmpFiles)
{
    for (int id = 380; id <= 395; ++id) {
        SCOPED_TRACE(id);
        std::vector<uint8_t> file = data(id);
        ASSERT_EQ(file.size(), 17462u);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(readU32(file, 2), 17462u);
        EXPECT_EQ(readU32(file, 10), 1078u);
        EXPECT_EQ(readU32(file, 14), 40u);
        EXPECT_EQ(readI32(file, 18), 128);
        EXPECT_EQ(readI32(file, 22), 128);  // positive: bottom-up
        EXPECT_EQ(readU16(file, 26), 1);
        EXPECT_EQ(readU16(file, 28), 8);
        EXPECT_EQ(readU32(file, 30), 0u);
        for (int i = 0; i < 256; ++i) {
            ASSERT_EQ(readU32(file, 54 + 4 * size_t(i)), uint32_t(i | i << 8 | i << 16)) << "palette " << i;
        }
    }
}

// Grey level of a flare picture at (x, y), y downwards from the top.
int flareLevel(const std::vector<uint8_t>& file, int x, int y) { return file.at(1078 + size_t(127 - y) * 128 + size_t(x)); }

TEST_F(SceneResources, FlarePicturesShowTheirShapesOnBlack)
{
    struct Shape {
        int id;
        bool brightCentre;
        double brightRadius;  // a radius (of 64) where it is bright, or 0
    };
    std::vector<Shape> shapes;
    for (int id = 380; id <= 392; ++id) shapes.push_back({id, true, 0});
    shapes.push_back({393, false, 0.8});
    shapes.push_back({394, false, 0.78});
    shapes.push_back({395, false, 0.75});
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.id);
        std::vector<uint8_t> file = data(s.id);
        ASSERT_EQ(file.size(), 17462u);
        for (auto [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}, {64, 0}, {0, 64}}) {
            EXPECT_LE(flareLevel(file, x, y), 2) << x << "," << y;  // drawn additively: black is nothing
        }
        int centre = flareLevel(file, 64, 64);
        if (s.brightCentre) {
            EXPECT_GT(centre, 180);
        } else {
            EXPECT_LT(centre, 40);
            EXPECT_GT(flareLevel(file, 64 + int(64 * s.brightRadius), 64), 120);
        }
    }
    // Ten different star bursts.
    for (int a = 380; a <= 389; ++a) {
        for (int b = a + 1; b <= 389; ++b) EXPECT_NE(data(a), data(b)) << a << " and " << b;
    }
}

TEST_F(SceneResources, LoadingBarIsARowOfOrangeSegments)
{
    RgbPicture bar = decodePicture(data(234));
    ASSERT_EQ(bar.width, 256);
    int segments = 0;
    bool inside = false;
    for (int x = 0; x < bar.width; ++x) {
        const uint8_t* p = bar.at(x, 8);
        bool lit = p[0] > 120;
        if (lit) {
            EXPECT_GT(p[0], p[1] + 40) << x;  // orange: red over green over blue
            EXPECT_GT(p[1], p[2] + 20) << x;
        }
        if (lit && !inside) ++segments;
        inside = lit;
    }
    EXPECT_GE(segments, 8);
    EXPECT_LT(bar.at(128, 0)[0], 30);  // black around the segments
}

TEST_F(SceneResources, LoadingPictureShowsThePlanetWithACaptionNearItsFoot)
{
    RgbPicture picture = decodePicture(data(235));
    ASSERT_EQ(picture.width, 512);
    const uint8_t* middle = picture.at(256, 240);
    EXPECT_GT(middle[0], 60);  // lit as the scene lights it, at half the map's brightness
    EXPECT_GT(middle[0], middle[2] * 3 / 2);  // reddish planet
    int bright = 0;
    for (int y = 430; y < 490; ++y) {
        for (int x = 100; x < 412; ++x) bright += picture.at(x, y)[0] > 200 && picture.at(x, y)[1] > 150;
    }
    EXPECT_GT(bright, 150);  // the caption's letters
    EXPECT_LT(picture.at(10, 500)[0] + picture.at(500, 10)[0], 200);  // dark sky in the corners
}

// The mean colour of the DXT5 colour endpoints over a row of blocks.
void blockRowColour(const std::vector<uint8_t>& file, int blockRow, double rgb[3])
{
    rgb[0] = rgb[1] = rgb[2] = 0;
    for (size_t b = 0; b < 1024; ++b) {
        size_t at = 128 + (size_t(blockRow) * 1024 + b) * 16 + 8;
        for (int e = 0; e < 2; ++e) {
            uint16_t c = readU16(file, at + 2 * size_t(e));
            rgb[0] += (c >> 11) / 31.0 / 2048;
            rgb[1] += (c >> 5 & 63) / 63.0 / 2048;
            rgb[2] += (c & 31) / 31.0 / 2048;
        }
    }
}

TEST_F(SceneResources, ColourMapHasBrightCapsAndReddishPlains)
{
    std::vector<uint8_t> file = data(410);
    ASSERT_GT(file.size(), 128u + 8388608u);
    double north[3], south[3], equator[3];
    blockRowColour(file, 0, north);
    blockRowColour(file, 511, south);
    blockRowColour(file, 256, equator);
    EXPECT_GT(north[2], 0.8);  // white ice, blue included
    EXPECT_GT(south[2], 0.8);
    EXPECT_GT(equator[0], equator[1] + 0.1);
    EXPECT_GT(equator[1], equator[2] + 0.05);
    EXPECT_LT(equator[2], 0.5);
}

TEST_F(SceneResources, NormalMapIsMostlyFlatAndSeamless)
{
    RgbPicture normals = decodePicture(data(412));
    ASSERT_EQ(normals.width, 4096);
    ASSERT_EQ(normals.height, 2048);
    double sum[3] = {0, 0, 0};
    double seam = 0, inner = 0;
    for (int y = 0; y < normals.height; ++y) {
        for (int x = 0; x < normals.width; ++x) {
            for (int c = 0; c < 3; ++c) sum[c] += normals.at(x, y)[c];
        }
        for (int c = 0; c < 3; ++c) {
            seam += std::abs(normals.at(0, y)[c] - normals.at(4095, y)[c]);
            inner += std::abs(normals.at(2047, y)[c] - normals.at(2048, y)[c]);
        }
    }
    double texels = 4096.0 * 2048.0;
    EXPECT_NEAR(sum[0] / texels, 128, 6);
    EXPECT_NEAR(sum[1] / texels, 128, 6);
    EXPECT_GT(sum[2] / texels, 235);  // the flat normal's blue
    // Across u = 0/1 the relief continues like anywhere else.
    EXPECT_LT(seam, inner * 1.5 + 2048);
}

// The planet's shader text: its four programs, each under its entry line and
// starting with its shader model.
TEST_F(SceneResources, ShaderTextHoldsThePlanetsFourPrograms)
{
    const std::vector<uint8_t> bytes = data(420);
    const std::string text(bytes.begin(), bytes.end());
    const char* programs[][2] = {{"VS_Main_Ultra", "vs_1_1"}, {"PS2_Main_Ultra", "ps_2_0"},
                                 {"VS_Atmosphere", "vs_1_1"}, {"PS2_Atmosphere", "ps_2_0"}};
    for (const auto& program : programs) {
        const std::string entry = std::string("\n// entry: ") + program[0] + "\n";
        const size_t at = text.find(entry);
        ASSERT_NE(at, std::string::npos) << program[0];
        EXPECT_EQ(text.find(entry, at + 1), std::string::npos) << program[0] << " twice";
        const size_t model = text.find(program[1], at);
        EXPECT_EQ(text.find("\n// entry:", at + 1) > model, true) << program[0] << " has no " << program[1];
    }
}

// The music and its player, by name: the library a DLL for this program's
// machine that exports the seven calls the run binds, the music an XM module.
TEST_F(SceneResources, MusicAndItsLibraryAreStoredByNameInRussian)
{
    for (const char* name : {"BASS_DLL", "MUSIC_FILE"})
        EXPECT_EQ(image->languages(RT_RCDATA, name), std::vector<WORD>{kRussian}) << name;

    const std::vector<uint8_t> music = image->bytes(RT_RCDATA, "MUSIC_FILE", kRussian);
    ASSERT_GT(music.size(), 336u);
    EXPECT_EQ(std::string(music.begin(), music.begin() + 17), "Extended Module: ");

    const std::vector<uint8_t> library = image->bytes(RT_RCDATA, "BASS_DLL", kRussian);
    ASSERT_GT(library.size(), 0x40u);
    EXPECT_EQ(std::string(library.begin(), library.begin() + 2), "MZ");
    const uint32_t pe = readU32(library, 0x3C);
    EXPECT_EQ(readU32(library, pe), 0x4550u);            // "PE\0\0"
    EXPECT_EQ(readU16(library, pe + 4), 0x8664u);        // x86-64
    EXPECT_TRUE(readU16(library, pe + 22) & 0x2000);     // a DLL
    char directory[MAX_PATH], path[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, directory), 0u);
    ASSERT_NE(GetTempFileNameA(directory, "qmt", 0, path), 0u);
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, library.data(), DWORD(library.size()), &written, nullptr));
    CloseHandle(file);
    HMODULE loaded = LoadLibraryExA(path, nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(loaded, nullptr);
    for (const char* function : {"BASS_Init", "BASS_GetVolume", "BASS_SetVolume", "BASS_MusicLoad",
                                 "BASS_ChannelPlay", "BASS_Stop", "BASS_Free"})
        EXPECT_NE(GetProcAddress(loaded, function), nullptr) << function;
    FreeLibrary(loaded);
    DeleteFileA(path);
}

}  // namespace
