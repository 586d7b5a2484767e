// The saver's settings, declared once: each one's registry value (in the
// "Settings" section of the store), what it reads as while it is missing, and
// for a setting with a range, its lowest and highest value. Whoever reads or
// writes a setting names it from here.
#pragma once

#include "settings/store/monitor_type.h"
#include "settings/store/registry.h"

#include <climits>

inline constexpr char settingsSection[] = "Settings";

struct IntSetting {
    const char* valueName;
    int defaultValue;
    int lowest = INT_MIN;
    int highest = INT_MAX;
};

// The position of the chosen size in the "Resolution" table.
inline constexpr IntSetting resolutionSetting = {"Resolution", 0};
// 1 switches the display to that size; 0 keeps the desktop's size.
inline constexpr IntSetting changeResolutionSetting = {"ChangeResolution", 0};
inline constexpr IntSetting exitOnMouseSetting = {"ExitOnMouse", 0};
inline constexpr IntSetting antialiasingSetting = {"UseFSAA", 0};
// Stored the other way round: 0 plays the music.
inline constexpr IntSetting musicOffSetting = {"PlayMusic", 0};
inline constexpr IntSetting volumeSetting = {"Volume", 50, 0, 100};
// 1 (low), 2 (medium) or 3 (high).
inline constexpr IntSetting detailSetting = {"Details", 1, 1, 3};
// The monitor's class, measured at the first start (see monitor_type.h).
inline constexpr IntSetting monitorTypeSetting = {"MonitorType", MonitorTypeUndetected};

inline int readSetting(const IntSetting& setting)
{
    return readSettingInt(settingsSection, setting.valueName, setting.defaultValue);
}

inline void writeSetting(const IntSetting& setting, int value)
{
    writeSettingInt(settingsSection, setting.valueName, value);
}

// A value outside the setting's range counts as the nearer end.
constexpr int heldInRange(const IntSetting& setting, int value)
{
    return value < setting.lowest ? setting.lowest : value > setting.highest ? setting.highest : value;
}

inline int readSettingInRange(const IntSetting& setting)
{
    return heldInRange(setting, readSetting(setting));
}
