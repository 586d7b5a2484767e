// The renderer program itself with the camera held, by a frame hook, at
// distances where the planet's limb crosses the view so that neighbouring
// pixels at its edge get texture coordinates far apart: at each of them a
// driver whose anisotropic filter sizes its footprint without a bound took
// between half a second and seconds for one frame, and the run took no key
// meanwhile. Each distance is held for a few frames; the program prints
//
//   longest-frame MS
//
// the longest time from one frame to the next while the distances were held,
// and then it ends the run as a key press does. Run it as the program is run,
// with "/s".
#include "shell/saver/saver.h"
#include "tests/support/held_camera.h"
#include "tests/support/performance_clock.h"

#include <cstdio>

namespace {

const HeldView limbViews[] = {
    {"limb-a", 3.8388f, sunBehindCamera},
    {"limb-b", 3.8392f, sunBehindCamera},
    {"limb-c", 3.8396f, sunBehindCamera},
};
constexpr int limbViewCount = sizeof limbViews / sizeof limbViews[0];

// The fade from black is over well before.
constexpr int warmUpFrames = 30;
constexpr int framesPerView = 4;

class LimbHook : public HoldingFrameHook {
public:
    void produceFrame(VSaver& saver, double dt) override
    {
        ++frame_;
        const double now = nowMs();
        // A frame's time shows in the next one's start: the device draws behind the program's back.
        if (frame_ > warmUpFrames + 1 && now - lastStart_ > longest_)
            longest_ = now - lastStart_;
        lastStart_ = now;
        if (frame_ > warmUpFrames) {
            const int index = (frame_ - warmUpFrames - 1) / framesPerView;
            if (index >= limbViewCount) {
                std::printf("longest-frame %.0f\n", longest_);
                std::fflush(stdout);
                saver.stop();
                return;
            }
            hold(saver, limbViews[index]);
        }
        saver.composeFrame(dt);
    }

private:
    int frame_ = 0;
    double lastStart_ = 0;
    double longest_ = 0;
};

LimbHook limbHook;
const bool installed = (installFrameHook(&limbHook), true);

} // namespace
