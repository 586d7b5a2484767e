#include "scene/frame_hook.h"

#include "shell/saver/saver.h"

namespace {

FrameHook* installed = nullptr;

} // namespace

void FrameHook::produceFrame(VSaver& saver, double dt)
{
    saver.composeFrame(dt);
}

FrameHook& frameHook()
{
    static FrameHook composeOnly;
    return installed ? *installed : composeOnly;
}

void installFrameHook(FrameHook* hook)
{
    installed = hook;
}
