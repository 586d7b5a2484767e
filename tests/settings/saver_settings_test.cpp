// A setting read within its range: what the music is started with.
#include "settings/store/saver_settings.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

TEST(SettingRanges, StoredVolumeIsHeldAtTheNearerEndAndMissingIsFifty)
{
    struct Case {
        const char* stored;
        int volume;
    } cases[] = {{nullptr, 50}, {"-5", 0}, {"0", 0}, {"37", 37}, {"100", 100}, {"101", 100},
                 {"2147483647", 100}, {"-2147483648", 0}};
    for (const Case& c : cases) {
        if (c.stored)
            writeSettingText(settingsSection, volumeSetting.valueName, c.stored);
        else
            RegDeleteKeyValueA(HKEY_CURRENT_USER, "Software\\Vantorin Interactive\\Quillmere Screensaver\\Settings",
                               volumeSetting.valueName);
        EXPECT_EQ(readSettingInRange(volumeSetting), c.volume) << (c.stored ? c.stored : "missing");
    }
    RegDeleteKeyValueA(HKEY_CURRENT_USER, "Software\\Vantorin Interactive\\Quillmere Screensaver\\Settings",
                       volumeSetting.valueName);
}

} // namespace
