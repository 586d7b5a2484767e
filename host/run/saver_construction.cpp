// The renderer's saver object comes with its camera flight already under way.
#include "shell/saver/saver.h"

#include <cstdlib>
#include <ctime>

VSaver::VSaver()
{
    // Reset draws before the generator is seeded, so its two values are the
    // same on every start.
    flightPath.Reset();
    currentSaver = this;
    // One generator serves the whole run; the first draws after seeding are discarded.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    for (int i = 0; i < 20; ++i)
        std::rand();
    drift.Initialize();
}
