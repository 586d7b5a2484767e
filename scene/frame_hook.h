// The run's one seam where a frame is produced. The run loop hands every frame
// to the installed hook, which by default lets the saver compose it; a program
// built around the renderer (the benchmarks, the held moments) installs its own
// to time the start, hold the camera or read frames back, without reaching into
// the saver's operations.
#pragma once

#include <d3dx9math.h>

class VSaver;

class FrameHook {
public:
    virtual ~FrameHook() = default;

    // The start of a full-screen run: the device's setup begins, the scene's
    // assembly begins, the scene is assembled.
    virtual void deviceSetupBegins() {}
    virtual void sceneAssemblyBegins() {}
    virtual void sceneAssembled() {}
    // A frame of the loading screen (its step, 6 down to 0) has been handed
    // to the device.
    virtual void loadingFramePresented(int /*step*/) {}

    // One frame of the running scene, advanced by `dt` ticks.
    virtual void produceFrame(VSaver& saver, double dt);

    // The flight's unit direction W and up vector U of the frame being
    // composed, which a hook may turn before the camera is placed.
    virtual void flightAdvanced(D3DXVECTOR3& /*W*/, D3DXVECTOR3& /*U*/) {}
};

// The installed hook: the default one until a program installs its own.
FrameHook& frameHook();
// Installs `hook` (which must outlive the run); null restores the default.
void installFrameHook(FrameHook* hook);
