// frame_report FIGURES_FOLDER: the frame benchmark's tables from the runs
// scripts/bench-frame kept in FIGURES_FOLDER (see frame_figures.h), medians
// over the runs, and its goals judged, each on a line of its own. Exits with
// 0 when every goal is met, 1 when one is not, 2 when figures are missing.
//
// The goals, against the reference build's figures of the same run where it
// has them:
//   - start to the first frame at Details 3 with music, at most 2.3 s;
//   - the peak working set not growing: at each detail level at most 2 %
//     (the runs' spread) above the reference's;
//   - each held view at most 0.92 of the reference's frame, close with the
//     sun visible at most 0.85;
//   - free flight at Details 3 at least 0.9 of the peer's frames per second;
//   - the main thread at most 5 ms of CPU per frame at every view.
#include "bench/frame_figures.h"
#include "bench/median.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

namespace {

// The median of one figure over runs.
template <typename Run>
double medianOf(const std::vector<Run>& runs, const std::function<double(const Run&)>& figure)
{
    std::vector<double> values;
    for (const Run& run : runs)
        values.push_back(figure(run));
    return values.empty() ? 0 : median(values);
}

// A step's median, or -1 for a build that reports no steps.
double stepMedian(const std::vector<StartRun>& runs, const std::map<std::string, double> StartRun::*figures,
                  const std::string& step)
{
    for (const StartRun& run : runs)
        if (!(run.*figures).count(step))
            return -1;
    return medianOf<StartRun>(runs, [&](const StartRun& run) { return (run.*figures).at(step); });
}

class Report {
public:
    explicit Report(const FrameFigures& figures) : figures_(figures) {}
    int run();

private:
    void startTables();
    void heldTable();
    void judge(const std::string& goal, bool met);

    const FrameFigures& figures_;
    bool allMet_ = true;
    std::vector<std::string> verdicts_;
};

void Report::judge(const std::string& goal, bool met)
{
    verdicts_.push_back((met ? "met:    " : "missed: ") + goal);
    allMet_ = allMet_ && met;
}

// "BUILD-MUSIC-DETAILS" keys as the table's rows: ours first, music on first.
void Report::startTables()
{
    std::printf("Full-screen run at 1280 x 1024, medians of each build's runs:\n");
    std::printf("%-10s %-6s %-8s %6s %22s %14s %14s %8s %18s\n", "Build", "Music", "Details", "runs",
                "start to first frame", "scene frame", "empty frame", "ratio", "peak working set");
    std::vector<std::string> rows;
    for (const char* build : {"ours", "reference"})
        for (const char* music : {"on", "off"})
            for (const auto& [key, runs] : figures_.starts)
                if (key.rfind(std::string(build) + "-" + music + "-", 0) == 0)
                    rows.push_back(key);
    for (const std::string& key : rows) {
        const std::vector<StartRun>& runs = figures_.starts.at(key);
        const std::string build = key.substr(0, key.find('-'));
        const std::string rest = key.substr(key.find('-') + 1);
        const std::string music = rest.substr(0, rest.find('-')), details = rest.substr(rest.find('-') + 1);
        const double scene = medianOf<StartRun>(runs, [](const StartRun& r) { return r.sceneFrameMs; });
        const double empty = medianOf<StartRun>(runs, [](const StartRun& r) { return r.emptyFrameMs; });
        std::printf("%-10s %-6s %-8s %6zu %20.2f s %11.2f ms %11.2f ms %8.2f %15.0f MB\n", build.c_str(),
                    music.c_str(), details.c_str(), runs.size(),
                    medianOf<StartRun>(runs, [](const StartRun& r) { return r.firstFrame; }), scene, empty,
                    empty > 0 ? scene / empty : 0, medianOf<StartRun>(runs, [](const StartRun& r) { return r.peakMb; }));
    }
    std::printf("\nStart-up per step (seconds) and the working set at each step (MB), medians:\n");
    std::printf("%-10s %-6s %-8s %8s %8s %8s %12s %14s %14s %14s\n", "Build", "Music", "Details", "start", "device",
                "loading", "first frame", "before device", "before scene", "after loading");
    for (const std::string& key : rows) {
        const std::vector<StartRun>& runs = figures_.starts.at(key);
        const std::string build = key.substr(0, key.find('-'));
        const std::string rest = key.substr(key.find('-') + 1);
        const double device = stepMedian(runs, &StartRun::stepAt, "device");
        if (device < 0) {
            std::printf("%-10s %-27s (no steps reported)\n", build.c_str(), rest.c_str());
            continue;
        }
        const double scene = stepMedian(runs, &StartRun::stepAt, "scene");
        const double loaded = stepMedian(runs, &StartRun::stepAt, "loaded");
        const double first = medianOf<StartRun>(runs, [](const StartRun& r) { return r.firstFrame; });
        std::printf("%-10s %-6s %-8s %8.2f %8.2f %8.2f %12.2f %14.0f %14.0f %14.0f\n", build.c_str(),
                    rest.substr(0, rest.find('-')).c_str(), rest.substr(rest.find('-') + 1).c_str(), device,
                    scene - device, loaded - scene, first - loaded, stepMedian(runs, &StartRun::stepMb, "device"),
                    stepMedian(runs, &StartRun::stepMb, "scene"), stepMedian(runs, &StartRun::stepMb, "loaded"));
    }
    const auto peak = [this](const std::string& key) {
        return medianOf<StartRun>(figures_.starts.at(key), [](const StartRun& r) { return r.peakMb; });
    };
    if (figures_.starts.count("ours-on-3")) {
        const double first =
            medianOf<StartRun>(figures_.starts.at("ours-on-3"), [](const StartRun& r) { return r.firstFrame; });
        char goal[120];
        std::snprintf(goal, sizeof goal, "start to first frame at Details 3 with music %.2f s, at most 2.3 s", first);
        judge(goal, first <= 2.3);
    }
    for (const auto& [key, runs] : figures_.starts) {
        if (key.rfind("ours-", 0) != 0 || !figures_.starts.count("reference-" + key.substr(5)))
            continue;
        char goal[120];
        std::snprintf(goal, sizeof goal, "peak working set (music, Details) %s: %.0f MB, the reference's %.0f MB and 2 %% more at most",
                      key.substr(5).c_str(), peak(key), peak("reference-" + key.substr(5)));
        judge(goal, peak(key) <= 1.02 * peak("reference-" + key.substr(5)));
    }
}

void Report::heldTable()
{
    std::printf("\nFrame time at 1280 x 1024, no music, medians of each build's runs (each the median of 40 frames):\n");
    std::printf("%-8s %-20s %6s %12s %12s %16s %8s %14s\n", "Details", "View", "runs", "frame", "CPU/frame",
                "reference frame", "share", "reference CPU");
    const auto frame = [](const HeldRun& r) { return r.frameMs; };
    const auto cpu = [](const HeldRun& r) { return r.cpuMs; };
    double mostCpuMs = 0;
    for (const auto& [key, ours] : figures_.held) {
        if (key.rfind("ours-", 0) != 0)
            continue;
        const std::string details = key.substr(5);
        const auto reference = figures_.held.find("reference-" + details);
        for (const std::string& view : ours.views) {
            const std::vector<HeldRun>& runs = ours.runs.at(view);
            const double ms = medianOf<HeldRun>(runs, frame), cpuMs = medianOf<HeldRun>(runs, cpu);
            std::printf("%-8s %-20s %6zu %9.2f ms %9.2f ms", details.c_str(), view.c_str(), runs.size(), ms, cpuMs);
            if (view != "empty")
                mostCpuMs = std::max(mostCpuMs, cpuMs);
            if (reference == figures_.held.end() || !reference->second.runs.count(view)) {
                std::printf("\n");
                continue;
            }
            const std::vector<HeldRun>& theirs = reference->second.runs.at(view);
            const double referenceMs = medianOf<HeldRun>(theirs, frame);
            const double share = ms / referenceMs;
            std::printf(" %13.2f ms %8.2f %11.2f ms\n", referenceMs, share, medianOf<HeldRun>(theirs, cpu));
            if (view == "free-flight" || view == "empty")
                continue;
            const double most = view == "close-sun-visible" ? 0.85 : 0.92;
            char goal[120];
            std::snprintf(goal, sizeof goal, "Details %s, %s: %.3f of the reference's frame, at most %.2f",
                          details.c_str(), view.c_str(), share, most);
            judge(goal, share <= most);
        }
    }
    char cpuGoal[120];
    std::snprintf(cpuGoal, sizeof cpuGoal, "the main thread's CPU per frame at most 5 ms at every view (at most %.2f ms)",
                  mostCpuMs);
    if (mostCpuMs > 0)
        judge(cpuGoal, mostCpuMs <= 5);
    const auto flight = figures_.held.find("ours-3");
    if (flight == figures_.held.end() || !flight->second.runs.count("free-flight"))
        return;
    const double fps = 1000 / medianOf<HeldRun>(flight->second.runs.at("free-flight"), frame);
    if (figures_.peerFps.empty()) {
        std::printf("Free flight at Details 3: %.1f frames/s (no peer measured)\n", fps);
        return;
    }
    const double peer = median(figures_.peerFps);
    std::printf("Free flight at Details 3: %.1f frames/s; the peer (glplanet): %.1f frames/s over %zu runs; share %.2f\n",
                fps, peer, figures_.peerFps.size(), fps / peer);
    char goal[120];
    std::snprintf(goal, sizeof goal, "free flight at Details 3: %.3f of the peer's frames per second, at least 0.9",
                  fps / peer);
    judge(goal, fps / peer >= 0.9);
}

int Report::run()
{
    if (figures_.held.empty() && figures_.starts.empty()) {
        std::fprintf(stderr, "no figures\n");
        return 2;
    }
    startTables();
    heldTable();
    std::printf("\nGoals:\n");
    for (const std::string& verdict : verdicts_)
        std::printf("  %s\n", verdict.c_str());
    return allMet_ ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: frame_report FIGURES_FOLDER\n");
        return 2;
    }
    const FrameFigures figures = readFrameFigures(argv[1]);
    return Report(figures).run();
}
