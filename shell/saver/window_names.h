// The names the saver's windows are known by: each window class with the title
// its window gets. Both programs make these windows, and a new run finds a
// running full-screen one by them (as the installer does, in its own script).
#pragma once

// The full-screen run's windows, one per monitor (the renderer only).
inline constexpr char fullScreenWindowClass[] = "VSaverClass";
inline constexpr char fullScreenWindowTitle[] = "Quillmere Screensaver";

// The preview child inside the system's settings.
inline constexpr char previewWindowClass[] = "VSaverClass2";
inline constexpr char previewWindowTitle[] = "Quillmere Screensaver Preview";

// The window of a test run (/t).
inline constexpr char testWindowClass[] = "VSaverClass3";
inline constexpr char testWindowTitle[] = "Quillmere Screensaver Test";

// The caption of the message boxes that report a failure.
inline constexpr char errorBoxTitle[] = "Quillmere Screensaver Error";
