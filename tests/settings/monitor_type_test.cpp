#include "settings/store/monitor_type.h"
#include "settings/store/registry.h"

#include <gtest/gtest.h>

#include <windows.h>

TEST(MonitorType, ClassifiesPhysicalSizes)
{
    struct Case {
        int width, height;
        MonitorType expected;
    } cases[] = {
        {320, 240, MonitorType4x3},   {376, 301, MonitorType4x3},   {1, 1, MonitorType4x3},
        {509, 286, MonitorType16x9},  {600, 340, MonitorType16x9},  {2, 1, MonitorType16x9},
        {474, 296, MonitorType16x10}, {520, 320, MonitorType16x10}, {300, 200, MonitorType16x10},
        {0, 100, MonitorType4x3},     {100, 0, MonitorType5x4},     {0, 0, MonitorType5x4},
        {375, 300, MonitorType4x3}, // 5:4 is nearest to 4:3
    };
    for (const Case& c : cases)
        EXPECT_EQ(classifyMonitorSize(c.width, c.height), c.expected)
            << c.width << " x " << c.height << " mm";
}

TEST(MonitorType, DetectionStoresAClass)
{
    writeSettingInt("Settings", "MonitorType", MonitorTypeUndetected);
    detectMonitorType();
    int stored = readSettingInt("Settings", "MonitorType", -1);
    EXPECT_GE(stored, 0);
    EXPECT_LE(stored, 3);
}
