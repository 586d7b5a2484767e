// The shell's resources, which both programs carry: icon group, dialog
// picture, preview picture, display name and manifest.
#include "tests/assets/resource_image.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct Program {
    const char* name;
    const char* (*path)();
    int previewId;
    int otherPreviewId;  // the preview number of the other program: absent here
};

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

const Program kPrograms[] = {
    {"Renderer", rendererImagePath, 247, 246},
    {"Launcher", launcherImagePath, 246, 247},
};

class ShellResources : public testing::TestWithParam<Program> {
protected:
    ResourceImage image{GetParam().path()};
    void SetUp() override { ASSERT_TRUE(image) << "cannot open " << GetParam().path(); }
};

struct IconEntry {
    int size, bits;
    uint32_t bytes;
};

// The six images in the order of their identifiers 1 to 6.
const IconEntry kIcons[] = {{16, 8, 1384}, {16, 24, 872},  {32, 8, 2216},
                            {32, 24, 3240}, {48, 8, 3752}, {48, 24, 7336}};

TEST_P(ShellResources, IconGroupNamesSixImagesOfTheStatedSizes)
{
    std::vector<uint8_t> group = image.bytes(RT_GROUP_ICON, 101, kEnglish);
    ASSERT_EQ(group.size(), 90u);
    EXPECT_EQ(readU16(group, 0), 0);
    EXPECT_EQ(readU16(group, 2), 1);
    ASSERT_EQ(readU16(group, 4), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        size_t entry = 6 + size_t(i) * 14;
        const IconEntry& expected = kIcons[i];
        EXPECT_EQ(group[entry], expected.size);
        EXPECT_EQ(group[entry + 1], expected.size);
        EXPECT_EQ(group[entry + 2], 0);  // 256 colours or more
        EXPECT_EQ(readU16(group, entry + 4), 1);
        EXPECT_EQ(readU16(group, entry + 6), expected.bits);
        EXPECT_EQ(readU32(group, entry + 8), expected.bytes);
        EXPECT_EQ(readU16(group, entry + 12), i + 1);

        std::vector<uint8_t> icon = image.bytes(RT_ICON, i + 1, kEnglish);
        ASSERT_EQ(icon.size(), expected.bytes);
        EXPECT_EQ(readU32(icon, 0), 40u);
        EXPECT_EQ(readI32(icon, 4), expected.size);
        EXPECT_EQ(readI32(icon, 8), expected.size * 2);
        EXPECT_EQ(readU16(icon, 14), expected.bits);
        HICON handle = CreateIconFromResourceEx(icon.data(), DWORD(icon.size()), TRUE, 0x00030000, expected.size,
                                                expected.size, 0);
        EXPECT_NE(handle, nullptr);
        if (handle) DestroyIcon(handle);
    }
}

// A round planet: opaque in the middle, transparent in the corners.
TEST_P(ShellResources, IconMasksShowARoundPlanet)
{
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        std::vector<uint8_t> icon = image.bytes(RT_ICON, i + 1, kEnglish);
        ASSERT_FALSE(icon.empty());
        int size = kIcons[i].size;
        size_t maskStride = size_t((size + 31) / 32) * 4;
        size_t maskStart = icon.size() - maskStride * size_t(size);
        auto transparent = [&](int x, int row) {
            return (icon[maskStart + maskStride * size_t(row) + size_t(x / 8)] >> (7 - x % 8) & 1) != 0;
        };
        EXPECT_FALSE(transparent(size / 2, size / 2));
        EXPECT_TRUE(transparent(0, 0));
        EXPECT_TRUE(transparent(size - 1, size - 1));
        EXPECT_TRUE(transparent(0, size - 1));
    }
}

struct Picture {
    int width, height;
    uint32_t colours;
};

void expectPaletteDib(const std::vector<uint8_t>& dib, const Picture& expected)
{
    ASSERT_GE(dib.size(), 40u);
    EXPECT_EQ(readU32(dib, 0), 40u);
    EXPECT_EQ(readI32(dib, 4), expected.width);
    EXPECT_EQ(readI32(dib, 8), expected.height);  // positive: bottom-up
    EXPECT_EQ(readU16(dib, 12), 1);
    EXPECT_EQ(readU16(dib, 14), 8);
    EXPECT_EQ(readU32(dib, 16), 0u);  // BI_RGB
    EXPECT_EQ(readU32(dib, 32), expected.colours);
    size_t stride = (size_t(expected.width) + 3) & ~size_t(3);
    EXPECT_EQ(dib.size(), 40 + expected.colours * 4 + stride * size_t(expected.height));
}

TEST_P(ShellResources, DialogAndPreviewPicturesArePalettedDibs)
{
    SCOPED_TRACE("bitmap 110");
    expectPaletteDib(image.bytes(RT_BITMAP, 110, kRussian), {240, 160, 224});
    SCOPED_TRACE("preview");
    expectPaletteDib(image.bytes(RT_BITMAP, GetParam().previewId, kRussian), {152, 112, 255});
    EXPECT_TRUE(image.bytes(RT_BITMAP, GetParam().otherPreviewId, kRussian).empty());
}

// The shell reads the preview back as a 24-bit DIB before stretching it.
TEST_P(ShellResources, PreviewReadsBackAsA24BitPictureOfThePlanet)
{
    HBITMAP bitmap = LoadBitmapA(image.module(), MAKEINTRESOURCEA(GetParam().previewId));
    ASSERT_NE(bitmap, nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 152, 112, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint8_t> pixels(456 * 112);
    HDC screen = GetDC(nullptr);
    int lines = GetDIBits(screen, bitmap, 0, 112, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);
    ASSERT_EQ(lines, 112);
    // A lit, reddish planet fills a good part of the frame.
    long red = 0, blue = 0, lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 3) {
        blue += pixels[i];
        red += pixels[i + 2];
        if (pixels[i + 2] > 60) ++lit;
    }
    EXPECT_GT(red, blue * 3 / 2);
    EXPECT_GT(lit, 152 * 112 / 4);
}

TEST_P(ShellResources, StringOneIsTheDisplayName)
{
    EXPECT_FALSE(image.bytes(RT_STRING, 1, kRussian).empty());
    char text[64] = {};
    ASSERT_GT(LoadStringA(image.module(), 1, text, sizeof text), 0);
    EXPECT_STREQ(text, "Quillmere Screensaver");
}

TEST_P(ShellResources, ManifestIsTheOnlyOneAndAsksForCommonControlsSix)
{
    EXPECT_EQ(image.languages(RT_MANIFEST, 1), std::vector<WORD>{kRussian});
    std::vector<uint8_t> bytes = image.bytes(RT_MANIFEST, 1, kRussian);
    std::string text(bytes.begin(), bytes.end());
    const char* required[] = {
        "name=\"vantorin (x64/x86) Win8/Win7/VISTA/XP Manifest\"",
        "version=\"5.1.0.0\"",
        "<description>vantorin (x64/x86) Win8/Win7/VISTA/XP Manifest</description>",
        "name=\"Microsoft.Windows.Common-Controls\"",
        "version=\"6.0.0.0\"",
        "publicKeyToken=\"6595b64144ccf1df\"",
        "level=\"asInvoker\" uiAccess=\"false\"",
        ">true</dpiAware>",
        "{e2011457-1546-43c5-a5fe-008deee3d3f0}",
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    };
    for (const char* piece : required) EXPECT_NE(text.find(piece), std::string::npos) << piece;
}

INSTANTIATE_TEST_SUITE_P(Programs, ShellResources, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<Program>& info) { return info.param.name; });

TEST(LauncherResources, CarryNoSceneData)
{
    ResourceImage image(launcherImagePath());
    ASSERT_TRUE(image);
    EXPECT_TRUE(image.ids(RT_RCDATA).empty());
}

}  // namespace
