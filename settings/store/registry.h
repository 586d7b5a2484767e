// The settings store: one registry value per setting, read at the moment it is
// needed and written only by the configuration dialog and the first-start probe.
#pragma once

#include <windows.h>

// Every setting lives under HKEY_CURRENT_USER\<settingsProductKey>\<section>.
extern const char settingsProductKey[];

// Generic layer.
// Copies at most `capacity` bytes of the value's data into `buffer` and always
// leaves the text terminated within the buffer. A value that does not fit is
// treated as missing. False when the root is null, the key cannot be opened or
// the value does not exist.
bool readRegistryValue(HKEY root, const char* subKey, const char* valueName, char* buffer,
                       DWORD capacity);
// Creates the key (with its parents) if needed and stores `text` as REG_SZ,
// terminating NUL included. True exactly when the value was stored.
bool writeRegistryString(HKEY root, const char* subKey, const char* valueName, const char* text);

// Settings layer: the product's key under HKEY_CURRENT_USER.
bool readSettingText(const char* section, const char* valueName, char* buffer, DWORD capacity);
bool writeSettingText(const char* section, const char* valueName, const char* text);

// Integer settings are stored as decimal text ("%d"). A missing value, or one
// that does not start with a number, reads as `defaultValue`.
int readSettingInt(const char* section, const char* valueName, int defaultValue);
void writeSettingInt(const char* section, const char* valueName, int value);
