#include "tools/lib/parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

void parallelFor(int count, const std::function<void(int)>& body)
{
    int workers = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    std::atomic<int> next{0};
    auto run = [&] {
        for (int i = next++; i < count; i = next++) body(i);
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < workers; ++t) threads.emplace_back(run);
    run();
    for (auto& t : threads) t.join();
}
