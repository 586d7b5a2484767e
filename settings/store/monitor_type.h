// First-start probe of the desktop monitor's physical aspect ratio.
#pragma once

enum MonitorType {
    MonitorType4x3 = 0,
    MonitorType5x4 = 1, // also the answer when no class is strictly nearest
    MonitorType16x9 = 2,
    MonitorType16x10 = 3,
    MonitorTypeUndetected = 10,
};

// The class of a physical size in millimetres (either may be 0).
MonitorType classifyMonitorSize(int widthMm, int heightMm);

// Measures the desktop monitor and stores its class as "MonitorType".
void detectMonitorType();
