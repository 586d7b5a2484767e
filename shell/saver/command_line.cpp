#include "shell/saver/saver.h"

#include "shell/saver/configuration_window.h"

#include <cctype>
#include <cstdlib>

namespace {

const char* skipProgramName(const char* text)
{
    if (*text == '"') {
        ++text;
        while (*text && *text != '"')
            ++text;
        return *text ? text + 1 : text;
    }
    while (*text && *text != ' ')
        ++text;
    return *text ? text + 1 : text;
}

// A window number may follow the switch letter after any non-digits (spaces,
// colons, minus signs); 0 when there is none.
DWORD readWindowNumber(const char* text)
{
    while (*text && !std::isdigit(static_cast<unsigned char>(*text)))
        ++text;
    return *text ? static_cast<DWORD>(std::strtoul(text, nullptr, 10)) : 0;
}

} // namespace

SaverMode VSaver::parseCommandLine(const char* commandLine)
{
    parentWindow = 0;
    const char* text = skipProgramName(commandLine);
    while (*text && *text != '/' && *text != '-')
        ++text;
    if (!*text)
        return Screensaver;

    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
    switch (letter) {
    case 'A':
        parentWindow = readWindowNumber(text + 2);
        return ChangePassword;
    case 'P':
        parentWindow = readWindowNumber(text + 2);
        return Preview;
    case 'C':
    case 'T':
        if (letter == 'C')
            parentWindow = readWindowNumber(text + 2);
        if (configurationUnderway())
            giveWayToConfiguration();
        return letter == 'C' ? Configure : Test;
    default:
        return Screensaver;
    }
}
