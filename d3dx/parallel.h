// Spreads row-wise image work over the processor's cores. Large texture levels are
// the program's start-up cost; small ones are not worth starting a thread for.
#pragma once

#include <cstddef>
#include <functional>

namespace d3dx {

// Calls work(first, last) for consecutive bands [first, last) that together cover
// [0, rows), concurrently when rows * costPerRow (roughly: pixels touched) repays it.
// The work must not throw.
void forEachBand(unsigned rows, size_t costPerRow, const std::function<void(unsigned, unsigned)>& work);

} // namespace d3dx
