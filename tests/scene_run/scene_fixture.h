// The renderer's saver object over a real device seen through the recording
// proxy: what the scene's code does to the device, call by call.
#pragma once

#include "shell/saver/saver.h"
#include "tests/support/recording.h"
#include "tests/support/test_device.h"

#include <gtest/gtest.h>

#include <memory>

class SceneTest : public ::testing::Test {
protected:
    SceneTest();
    ~SceneTest() override;

    // The calls of one kind from `from` on.
    std::vector<const RecordedCall*> callsOf(CallKind kind, std::size_t from = 0) const;
    // The sphere passes from call `from` on: the first of each run of indexed
    // draws made with one vertex program (the atmosphere may draw its shell
    // in several runs of faces).
    std::vector<const RecordedCall*> meshPasses(std::size_t from = 0) const;

    // Holds the running scene's camera still: flying along the direction at
    // `longitude` and `latitude` (half-turns, as the flight counts them), at
    // `distance` from the centre, looking at it without sway, upright; the
    // fade is over and the sun stays at `sunAngle`. composeFrame(0) then
    // draws the same view every time.
    void holdCamera(double longitude, double latitude, float distance);

    // Draws the planet seen from `eye` towards `target`, upright, with the
    // states frame composition sets around it; the camera stays there.
    void drawPlanet(const D3DXVECTOR3& eye, const D3DXVECTOR3& target);

    TestDevice testDevice{640, 480};
    std::shared_ptr<Recording> recording = std::make_shared<Recording>();
    VSaver saver;
};

// The screen quads as the scene writes them.
struct QuadVertex {
    float x, y, z;
    DWORD colour;
    float tu0, tv0, tu1, tv1;
};
