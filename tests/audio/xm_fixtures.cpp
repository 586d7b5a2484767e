#include "tests/audio/xm_fixtures.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

XmInstrument loopedCycle(size_t length, double (*wave)(double))
{
    XmInstrument instrument;
    instrument.name = "looped cycle";
    XmSample& sample = instrument.sample;
    for (size_t i = 0; i < length; ++i)
        sample.data.push_back(int16_t(std::lround(16000 * wave(double(i) / double(length)))));
    sample.loopLength = uint32_t(length);
    return instrument;
}

// The fixtures play on one channel.
XmPattern emptyPattern(int rows)
{
    XmPattern pattern;
    pattern.rows = rows;
    pattern.cells.resize(size_t(rows));
    return pattern;
}

} // namespace

XmModule heldToneSong()
{
    XmModule module;
    module.name = "held tone";
    module.channels = 1;
    module.speed = 3;
    module.restartPosition = 1;
    module.order = {0, 1};
    module.patterns = {emptyPattern(kTonePatternRows), emptyPattern(kTonePatternRows)};
    module.patterns[0].cells[0] = {kNoteC4, 1, 0, 0, 0};
    module.patterns[1].cells[0] = {0, 0, 0x10 + 32, 0, 0};
    module.instruments = {loopedCycle(64, [](double t) { return std::sin(2 * kPi * t); })};
    return module;
}

XmModule noteEventsSong()
{
    XmModule module;
    module.name = "note events";
    module.channels = 1;
    module.order = {0};
    module.patterns = {emptyPattern(kNoteEventsRows)};
    std::vector<XmCell>& cells = module.patterns[0].cells;
    cells[0] = {kNoteC4, 1, 0, 0, 0};
    cells[4] = {kKeyOff, 0, 0, 0, 0};
    cells[8] = {kNoteC4, 1, 0, 0, 0};
    cells[12] = {0, 0, 0x10 + 8, 0, 0};
    module.instruments = {loopedCycle(64, [](double) { return 1.5; })};
    return module;
}
