// Splits independent rows of work over the machine's cores. The work items
// must not depend on each other, so the result is the same in any order.
#pragma once

#include <functional>

void parallelFor(int count, const std::function<void(int)>& body);
