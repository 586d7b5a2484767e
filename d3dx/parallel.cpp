#include "d3dx/parallel.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace d3dx {

namespace {

// Below this many pixels per thread, starting the thread costs more than it saves.
constexpr size_t minimumCostPerThread = size_t(1) << 16;

unsigned coreCount()
{
    static const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    return count;
}

} // namespace

void forEachBand(unsigned rows, size_t costPerRow, const std::function<void(unsigned, unsigned)>& work)
{
    size_t byCost = std::max<size_t>(1, size_t(rows) * costPerRow / minimumCostPerThread);
    unsigned bands = unsigned(std::min<size_t>({coreCount(), rows, byCost}));
    if (bands <= 1) {
        work(0, rows);
        return;
    }

    std::vector<std::thread> helpers;
    helpers.reserve(bands - 1);
    for (unsigned band = 1; band < bands; ++band) {
        unsigned first = unsigned(size_t(rows) * band / bands);
        unsigned last = unsigned(size_t(rows) * (band + 1) / bands);
        try {
            helpers.emplace_back(work, first, last);
        } catch (const std::system_error&) {
            work(first, last); // no thread to be had: do the band here
        }
    }
    work(0, unsigned(size_t(rows) / bands));
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace d3dx
