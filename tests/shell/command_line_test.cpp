// The command line decides the run mode and the window number.
#include "shell/saver/saver.h"

#include <gtest/gtest.h>

TEST(CommandLine, SwitchesSelectModeAndWindowNumber)
{
    struct Case {
        const char* commandLine;
        SaverMode mode;
        DWORD parentWindow;
    } cases[] = {
        {"", Screensaver, 0},
        {"Quillmere.exe", Screensaver, 0},
        {"Quillmere.exe no switch here", Screensaver, 0},
        {"Quillmere.exe /s", Screensaver, 0},
        {"Quillmere.exe /S", Screensaver, 0},
        {"Quillmere.exe /x", Screensaver, 0},
        {"Quillmere.exe /", Screensaver, 0},
        {"Quillmere.exe -c", Configure, 0},
        {"Quillmere.exe /c", Configure, 0},
        {"Quillmere.exe /c:4242", Configure, 4242},
        {"Quillmere.exe /p 1234", Preview, 1234},
        {"Quillmere.exe /p:1234", Preview, 1234},
        {"Quillmere.exe -P 5", Preview, 5},
        {"Quillmere.exe /p -5", Preview, 5},
        {"Quillmere.exe /p 77 /s 88", Preview, 77},
        {"Quillmere.exe /p 1234abc 99", Preview, 1234},
        {"Quillmere.exe /p", Preview, 0},
        {"Quillmere.exe /a 17", ChangePassword, 17},
        {"Quillmere.exe /t", SaverMode::Test, 0},
        {"Quillmere.exe /s /c", Screensaver, 0},
        {"\"C:\\Program Files\\a/b -c\\Quillmere.scr\" /c", Configure, 0},
        {"\"C:\\Program Files\\a/b -p\\Quillmere.scr\" /p 12", Preview, 12},
        {"\"C:\\unterminated /p 12", Screensaver, 0},
        {"C:\\dir/x\\Quillmere.exe -t", SaverMode::Test, 0},
    };
    for (const Case& c : cases) {
        VSaver saver;
        saver.parentWindow = 999;
        EXPECT_EQ(saver.parseCommandLine(c.commandLine), c.mode) << c.commandLine;
        EXPECT_EQ(saver.parentWindow, c.parentWindow) << c.commandLine;
    }
}

TEST(Language, OnlyRussianSelectsTheRussianDialog)
{
    // Wine reports the language of the locale it was started in.
    VSaver saver;
    saver.chooseLanguage();
    const bool russian = GetSystemDefaultUILanguage() == 1049;
    EXPECT_EQ(saver.russianUi, russian);
    EXPECT_EQ(russianUiGlobal(), russian);
}
