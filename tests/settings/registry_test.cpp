// The settings store against Wine's real registry.
#include "settings/store/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <windows.h>

namespace {

const char section[] = "Settings";
const char settingsKey[] = "Software\\Vantorin Interactive\\Quillmere Screensaver\\Settings";
const char probeName[] = "TestProbe";

// Raw access, so that tests can store what the programs never would.
void storeRaw(const char* name, DWORD type, const void* data, DWORD size)
{
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, settingsKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

std::string loadRaw(const char* name, DWORD* type)
{
    char data[256] = {};
    DWORD size = sizeof data;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, settingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "<no key>";
    LONG status = RegQueryValueExA(key, name, nullptr, type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? std::string(data, size) : "<no value>";
}

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override { RegDeleteKeyValueA(HKEY_CURRENT_USER, settingsKey, probeName); }
    void TearDown() override { RegDeleteKeyValueA(HKEY_CURRENT_USER, settingsKey, probeName); }
};

TEST_F(SettingsStore, IntegerTextsParseLikePercentD)
{
    struct Case {
        const char* stored;
        int expected;
    } cases[] = {
        {"12abc", 12}, {" 7", 7},     {"-3", -3},  {"\t+42", 42}, {"0", 0},
        {"-1", -1},    {"abc", 99},   {"", 99},    {"-", 99},     {"2147483647", 2147483647},
        {"99999999999", 2147483647},  {"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        storeRaw(probeName, REG_SZ, c.stored, static_cast<DWORD>(std::strlen(c.stored) + 1));
        EXPECT_EQ(readSettingInt(section, probeName, 99), c.expected) << '"' << c.stored << '"';
    }
}

TEST_F(SettingsStore, WritesDecimalTextWithItsTerminator)
{
    writeSettingInt(section, probeName, -1);
    DWORD type = 0;
    EXPECT_EQ(loadRaw(probeName, &type), std::string("-1\0", 3));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(readSettingInt(section, probeName, 5), -1);

    writeSettingInt(section, probeName, 50);
    EXPECT_EQ(loadRaw(probeName, &type), std::string("50\0", 3));
}

TEST_F(SettingsStore, MissingKeyOrValueGivesTheDefault)
{
    EXPECT_EQ(readSettingInt(section, probeName, 50), 50);
    EXPECT_EQ(readSettingInt("NoSuchSection", "Volume", 7), 7);
    char text[8] = "junk";
    EXPECT_FALSE(readRegistryValue(nullptr, settingsKey, probeName, text, sizeof text));
    EXPECT_FALSE(readSettingText("NoSuchSection", "Volume", text, sizeof text));
}

TEST_F(SettingsStore, OverLongValueIsNeverCopiedPastTheBuffer)
{
    std::string longText(200, '7');
    storeRaw(probeName, REG_SZ, longText.c_str(), static_cast<DWORD>(longText.size() + 1));

    char buffer[80];
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_FALSE(readSettingText(section, probeName, buffer, 64));
    EXPECT_EQ(buffer[0], '\0');
    for (int i = 64; i < 80; ++i)
        EXPECT_EQ(buffer[i], 'X') << "byte " << i << " beyond the capacity was written";
    EXPECT_EQ(readSettingInt(section, probeName, 13), 13);

    // 63 characters and the terminator fit exactly.
    std::string fits(63, '1');
    storeRaw(probeName, REG_SZ, fits.c_str(), 64);
    EXPECT_TRUE(readSettingText(section, probeName, buffer, 64));
    EXPECT_EQ(std::string(buffer), fits);
}

TEST_F(SettingsStore, ValueWithoutTerminatorIsTerminatedInTheBuffer)
{
    storeRaw(probeName, REG_BINARY, "42", 2);
    char buffer[8];
    std::memset(buffer, 'X', sizeof buffer);
    ASSERT_TRUE(readSettingText(section, probeName, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "42");
    EXPECT_EQ(readSettingInt(section, probeName, 0), 42);

    // Unterminated data that fills the buffer has no room for a terminator.
    storeRaw(probeName, REG_BINARY, "12345678", 8);
    EXPECT_FALSE(readSettingText(section, probeName, buffer, sizeof buffer));
}

TEST_F(SettingsStore, NumberStoredAsDwordIsReadAsItsBytes)
{
    // 0x00003735 is the bytes '5' '7' 0 0: read as the text "57".
    DWORD number = 0x3735;
    storeRaw(probeName, REG_DWORD, &number, sizeof number);
    EXPECT_EQ(readSettingInt(section, probeName, 0), 57);

    // A small number's first byte is a control character: no number, the default.
    number = 3;
    storeRaw(probeName, REG_DWORD, &number, sizeof number);
    EXPECT_EQ(readSettingInt(section, probeName, 11), 11);
}

TEST_F(SettingsStore, WriteCreatesMissingParentKeys)
{
    const char root[] = "Software\\QuillmereTestTree";
    RegDeleteTreeA(HKEY_CURRENT_USER, root);
    EXPECT_TRUE(writeRegistryString(HKEY_CURRENT_USER, "Software\\QuillmereTestTree\\a\\b", "v", "x"));
    char buffer[4];
    EXPECT_TRUE(readRegistryValue(HKEY_CURRENT_USER, "Software\\QuillmereTestTree\\a\\b", "v",
                                  buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "x");
    RegDeleteTreeA(HKEY_CURRENT_USER, root);
}

} // namespace
