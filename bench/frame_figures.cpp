#include "bench/frame_figures.h"

#include <fstream>
#include <sstream>

namespace {

// The lines of a file, without the carriage returns Windows programs end them with.
std::vector<std::string> linesOf(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<StartRun> readStarts(const std::filesystem::path& file)
{
    std::vector<StartRun> runs;
    double launched = 0;
    for (const std::string& line : linesOf(file)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "launched") {
            words >> launched;
            runs.emplace_back();
            continue;
        }
        if (runs.empty())
            continue;
        StartRun& run = runs.back();
        double value = 0;
        if (word == "step") {
            std::string step;
            double kb = 0;
            words >> step >> value >> kb;
            run.stepAt[step] = (value - launched) / 1000;
            run.stepMb[step] = kb / 1024;
        } else if (word == "first-frame-end" && words >> value) {
            run.firstFrame = (value - launched) / 1000;
        } else if (word == "scene-frame-ms") {
            words >> run.sceneFrameMs;
        } else if (word == "empty-frame-ms") {
            words >> run.emptyFrameMs;
        } else if (word == "peak-working-set-kb" && words >> value) {
            run.peakMb = value / 1024;
        }
    }
    // A run that ended before its figures counts for nothing.
    std::vector<StartRun> complete;
    for (const StartRun& run : runs)
        if (run.firstFrame > 0 && run.peakMb > 0)
            complete.push_back(run);
    return complete;
}

HeldFigures readHeld(const std::filesystem::path& file)
{
    HeldFigures figures;
    for (const std::string& line : linesOf(file)) {
        std::istringstream words(line);
        std::string word, view;
        HeldRun run;
        if (!(words >> word >> view >> run.frameMs >> run.cpuMs) || word != "view")
            continue;
        if (!figures.runs.count(view))
            figures.views.push_back(view);
        figures.runs[view].push_back(run);
    }
    return figures;
}

std::vector<double> readPeer(const std::filesystem::path& file)
{
    std::vector<double> fps;
    for (const std::string& line : linesOf(file)) {
        std::istringstream words(line);
        double frames = 0, ms = 0;
        if (words >> frames >> ms && ms > 0)
            fps.push_back(frames * 1000 / ms);
    }
    return fps;
}

} // namespace

FrameFigures readFrameFigures(const std::filesystem::path& folder)
{
    FrameFigures figures;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("start-", 0) == 0)
            figures.starts[name.substr(6)] = readStarts(entry.path());
        else if (name.rfind("held-", 0) == 0)
            figures.held[name.substr(5)] = readHeld(entry.path());
        else if (name == "peer")
            figures.peerFps = readPeer(entry.path());
    }
    return figures;
}
