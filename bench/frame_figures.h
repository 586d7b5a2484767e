// The figures scripts/bench-frame keeps of its runs, read back: each program's
// lines as it printed them, one file per build, detail level and music.
//
//   start-BUILD-MUSIC-DETAILS   frame_bench runs, each after a line
//                               "launched MS" (wall clock, milliseconds since 1970)
//   held-BUILD-DETAILS          held_view_bench runs
//   peer                        "FRAMES MS" of each of the peer's runs
//
// BUILD is "ours" or "reference", MUSIC "on" or "off".
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// One full-screen start of frame_bench, in seconds from its launch and MB.
struct StartRun {
    double firstFrame = 0, sceneFrameMs = 0, emptyFrameMs = 0, peakMb = 0;
    // Each step's time from the launch and working set: "device", "scene",
    // "loaded"; none for a build whose benchmark reports no steps.
    std::map<std::string, double> stepAt, stepMb;
};

// A held view's frames in one run: the median frame and the main thread's CPU per frame.
struct HeldRun {
    double frameMs = 0, cpuMs = 0;
};

struct HeldFigures {
    std::vector<std::string> views; // in the order the runs report them
    std::map<std::string, std::vector<HeldRun>> runs;
};

struct FrameFigures {
    // By "BUILD-MUSIC-DETAILS".
    std::map<std::string, std::vector<StartRun>> starts;
    // By "BUILD-DETAILS".
    std::map<std::string, HeldFigures> held;
    // Frames per second of each of the peer's runs.
    std::vector<double> peerFps;
};

// Reads every file of `folder`; files of other names are left alone.
FrameFigures readFrameFigures(const std::filesystem::path& folder);
