// The command with which Quillmere.scr starts the renderer.
#include "launcher/launch_renderer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RendererCommand, FullPathIsTheApplicationAndQuotedInTheCommandLine)
{
    struct Case {
        const char* directory;
        const char* application;
        const char* commandLine;
    } cases[] = {
        {"C:\\WINDOWS\\system32", "C:\\WINDOWS\\system32\\Quillmere.exe", "\"C:\\WINDOWS\\system32\\Quillmere.exe\" /s"},
        // A directory that ends in a backslash gets no second one.
        {"C:\\WINDOWS\\system32\\", "C:\\WINDOWS\\system32\\Quillmere.exe",
         "\"C:\\WINDOWS\\system32\\Quillmere.exe\" /s"},
        {"C:\\", "C:\\Quillmere.exe", "\"C:\\Quillmere.exe\" /s"},
        // Unquoted, "C:\Program" would be the program started.
        {"C:\\Program Files\\Win Dir", "C:\\Program Files\\Win Dir\\Quillmere.exe",
         "\"C:\\Program Files\\Win Dir\\Quillmere.exe\" /s"},
    };
    for (const Case& c : cases) {
        RendererCommand command;
        ASSERT_TRUE(formRendererCommand(c.directory, command)) << c.directory;
        EXPECT_STREQ(command.application, c.application);
        EXPECT_STREQ(command.commandLine, c.commandLine);
    }
}

TEST(RendererCommand, APathLongerThanMaxPathOrNoDirectoryStartsNothing)
{
    const std::size_t nameAndSeparator = std::string("\\Quillmere.exe").size();
    // The longest directory whose renderer path still fits with its terminator.
    const std::string longest = "C:\\" + std::string(MAX_PATH - 1 - nameAndSeparator - 3, 'd');
    RendererCommand command;
    ASSERT_TRUE(formRendererCommand(longest.c_str(), command));
    EXPECT_EQ(std::string(command.application).size(), std::size_t(MAX_PATH - 1));
    EXPECT_EQ(std::string(command.commandLine), "\"" + longest + "\\Quillmere.exe\" /s");

    EXPECT_FALSE(formRendererCommand((longest + "d").c_str(), command));
    EXPECT_STREQ(command.application, "");
    EXPECT_FALSE(formRendererCommand("", command));
}

} // namespace
