#include "settings/store/registry.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

const char settingsProductKey[] = "Software\\Vantorin Interactive\\Quillmere Screensaver";

bool readRegistryValue(HKEY root, const char* subKey, const char* valueName, char* buffer,
                       DWORD capacity)
{
    if (root == nullptr || buffer == nullptr || capacity == 0)
        return false;
    HKEY key;
    if (RegOpenKeyExA(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;

    DWORD size = 0;
    bool found = RegQueryValueExA(key, valueName, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
    if (found) {
        // Whatever type the value has, its bytes are read as text; data that lacks
        // a terminator gets one, and data with no room left for it counts as missing.
        DWORD length = capacity;
        found = size <= capacity &&
                RegQueryValueExA(key, valueName, nullptr, nullptr,
                                 reinterpret_cast<BYTE*>(buffer), &length) == ERROR_SUCCESS &&
                length <= capacity;
        if (found && (length == 0 || buffer[length - 1] != '\0')) {
            if (length < capacity)
                buffer[length] = '\0';
            else
                found = false;
        }
    }
    if (!found)
        buffer[0] = '\0';
    RegCloseKey(key);
    return found;
}

bool writeRegistryString(HKEY root, const char* subKey, const char* valueName, const char* text)
{
    HKEY key;
    if (RegCreateKeyExA(root, subKey, 0, const_cast<char*>(""), REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    bool stored = RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                 static_cast<DWORD>(std::strlen(text) + 1)) == ERROR_SUCCESS;
    RegCloseKey(key);
    return stored;
}

namespace {

// "<product key>\<section>", or an empty text when it would not fit.
struct SectionKey {
    char path[256];
    explicit SectionKey(const char* section)
    {
        int n = std::snprintf(path, sizeof path, "%s\\%s", settingsProductKey, section);
        if (n < 0 || n >= static_cast<int>(sizeof path))
            path[0] = '\0';
    }
};

// Reads a number the way "%d" does: leading white space, an optional sign, then
// digits up to the first non-digit. Numbers beyond the 32-bit range saturate.
int parseDecimal(const char* text, int noNumber)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    if (*text < '0' || *text > '9')
        return noNumber;
    long long magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        if (magnitude <= INT_MAX)
            magnitude = magnitude * 10 + (*text - '0');
    long long value = negative ? -magnitude : magnitude;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

bool readSettingText(const char* section, const char* valueName, char* buffer, DWORD capacity)
{
    SectionKey key(section);
    return key.path[0] != '\0' &&
           readRegistryValue(HKEY_CURRENT_USER, key.path, valueName, buffer, capacity);
}

bool writeSettingText(const char* section, const char* valueName, const char* text)
{
    SectionKey key(section);
    return key.path[0] != '\0' && writeRegistryString(HKEY_CURRENT_USER, key.path, valueName, text);
}

int readSettingInt(const char* section, const char* valueName, int defaultValue)
{
    char text[64];
    if (!readSettingText(section, valueName, text, sizeof text))
        return defaultValue;
    return parseDecimal(text, defaultValue);
}

void writeSettingInt(const char* section, const char* valueName, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%d", value);
    writeSettingText(section, valueName, text);
}
