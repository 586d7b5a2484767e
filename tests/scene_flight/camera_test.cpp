// The camera's matrices and one frame's placement of it from the flight.
#include "scene/camera_placement.h"
#include "tests/scene_flight/flight_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>

namespace {

// The camera as the scene assembly leaves it.
CCamera startCamera()
{
    CCamera camera;
    camera.eye = D3DXVECTOR3(0, 5, 0);
    camera.target = D3DXVECTOR3(0, 0, 5);
    camera.up = D3DXVECTOR3(0, 1, 0);
    camera.aspect = 1.33333f;
    camera.fovY = 0.7853982f;
    camera.nearPlane = 0.1f;
    camera.farPlane = 9600;
    camera.dirty = true;
    return camera;
}

bool sameMatrix(const D3DXMATRIX& a, const D3DXMATRIX& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameVector(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

void expectMatricesOf(const CCamera& camera)
{
    D3DXMATRIX view, projection, viewProjection;
    D3DXMatrixLookAtLH(&view, &camera.eye, &camera.target, &camera.up);
    D3DXMatrixPerspectiveFovLH(&projection, camera.fovY, camera.aspect, camera.nearPlane, camera.farPlane);
    D3DXMatrixMultiply(&viewProjection, &view, &projection);
    EXPECT_TRUE(sameMatrix(camera.view, view));
    EXPECT_TRUE(sameMatrix(camera.projection, projection));
    EXPECT_TRUE(sameMatrix(camera.viewProjection, viewProjection));
}

TEST(Camera, UpdateComputesLookAtPerspectiveAndTheirProduct)
{
    CCamera camera = startCamera();
    camera.Update();
    EXPECT_FALSE(camera.dirty);
    expectMatricesOf(camera);

    camera.SetView(D3DXVECTOR3(1.5f, -0.5f, -2.0f), D3DXVECTOR3(0.2f, 0.1f, 0), D3DXVECTOR3(0.1f, 1, 0));
    camera.SetAspect(1.6f);
    camera.Update();
    expectMatricesOf(camera);
    // View first, then projection: the target lands in the middle of the
    // picture, in front of the camera.
    const float point[4] = {camera.target.x, camera.target.y, camera.target.z, 1};
    float projected[4] = {};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row)
            projected[column] += point[row] * camera.viewProjection.m[row][column];
    }
    EXPECT_NEAR(projected[0] / projected[3], 0, 1e-6);
    EXPECT_NEAR(projected[1] / projected[3], 0, 1e-6);
    EXPECT_GT(projected[2] / projected[3], 0);
    EXPECT_LT(projected[2] / projected[3], 1);
}

TEST(Camera, UpdateLeavesCleanMatricesAlone)
{
    CCamera camera = startCamera();
    camera.Update();
    const CCamera updated = camera;
    camera.eye = D3DXVECTOR3(9, 9, 9);
    camera.fovY = 1.2f;
    camera.Update();
    EXPECT_TRUE(sameMatrix(camera.view, updated.view));
    EXPECT_TRUE(sameMatrix(camera.projection, updated.projection));
    EXPECT_TRUE(sameMatrix(camera.viewProjection, updated.viewProjection));
}

TEST(Camera, SettersMarkTheMatricesStale)
{
    const std::function<void(CCamera&)> setters[] = {
        [](CCamera& c) { c.SetView(D3DXVECTOR3(0, 0, -3), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0)); },
        [](CCamera& c) { c.SetFovY(1.0f); },
        [](CCamera& c) { c.SetAspect(1.25f); },
    };
    for (const auto& set : setters) {
        CCamera camera = startCamera();
        camera.Update();
        set(camera);
        EXPECT_TRUE(camera.dirty);
        camera.Update();
        expectMatricesOf(camera);
    }
}

TEST(CameraPlacement, FirstFrameAdvancesTheFlight201Times)
{
    const std::pair<bool, int> cases[] = {{true, 201}, {false, 1}};
    for (const auto& [firstFrame, steps] : cases) {
        SCOPED_TRACE(firstFrame);
        std::srand(8);
        CFlightPath path;
        path.Reset();
        CFlightPath byHand = path;

        D3DXVECTOR3 W, U;
        std::srand(99);
        advanceFlight(path, 0.7, firstFrame, W, U);
        std::srand(99);
        for (int i = 0; i < steps; ++i)
            byHand.Advance(0.7);

        EXPECT_EQ(fieldsOf(path), fieldsOf(byHand));
        D3DXVECTOR3 direction, up;
        byHand.Sample(direction, up);
        EXPECT_NEAR(D3DXVec3Length(&W), 1.0f, 1e-6);
        EXPECT_NEAR(D3DXVec3Dot(&W, &direction), D3DXVec3Length(&direction), 1e-6);
        EXPECT_TRUE(sameVector(U, up));
    }
}

struct PlacementCase {
    float distance, swayX, swayY, targetScale;
};

TEST(CameraPlacement, CameraLooksFromTheDriftDistanceAtTheSwayedCentre)
{
    const PlacementCase cases[] = {
        {2.0f, 0.5f, -0.4f, 0.55f}, // close in: the sway is damped
        {4.2f, -1.1f, 0.9f, 1.0f},
    };
    const D3DXVECTOR3 W(0.6f, 0.0f, -0.8f), U(0.1f, 0.99f, 0.0f);
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.distance);
        CameraDrift drift{};
        drift.zoomDistance = c.distance;
        drift.swayX = c.swayX;
        drift.swayY = c.swayY;
        CCamera camera = startCamera();
        camera.fovY = 0.2f;
        placeCamera(camera, drift, W, U);

        EXPECT_TRUE(sameVector(camera.eye, -c.distance * W));
        EXPECT_NEAR(camera.target.x, c.targetScale * c.swayX, 1e-6);
        EXPECT_NEAR(camera.target.y, c.targetScale * c.swayY, 1e-6);
        EXPECT_EQ(camera.target.z, 0.0f);
        EXPECT_TRUE(sameVector(camera.up, U));
        EXPECT_EQ(camera.fovY, 0.7853982f);
        EXPECT_FALSE(camera.dirty);
        expectMatricesOf(camera);
    }
}

// One whole frame of the flight: the drifts, then the path, then the camera.
void flightFrame(CameraDrift& drift, CFlightPath& path, CCamera& camera, double dt, bool firstFrame)
{
    drift.StepDistance(dt);
    drift.StepSway(dt);
    D3DXVECTOR3 W, U;
    advanceFlight(path, dt, firstFrame, W, U);
    placeCamera(camera, drift, W, U);
}

TEST(CameraPlacement, StillFrameMovesNothingYetRecomputesTheMatrices)
{
    std::srand(4);
    CFlightPath path;
    path.Reset();
    CameraDrift drift;
    drift.Initialize();
    CCamera camera = startCamera();
    flightFrame(drift, path, camera, 1.0, true);
    flightFrame(drift, path, camera, 0.4, false);

    const CFlightPath pathBefore = path;
    const CameraDrift driftBefore = drift;
    const CCamera cameraBefore = camera;
    for (D3DXMATRIX* matrix : {&camera.view, &camera.projection, &camera.viewProjection}) {
        for (auto& row : matrix->m)
            std::fill(std::begin(row), std::end(row), -7.0f);
    }
    flightFrame(drift, path, camera, 0.0, false);

    EXPECT_EQ(fieldsOf(path), fieldsOf(pathBefore));
    EXPECT_EQ(fieldsOf(drift), fieldsOf(driftBefore));
    EXPECT_TRUE(sameVector(camera.eye, cameraBefore.eye));
    EXPECT_TRUE(sameVector(camera.target, cameraBefore.target));
    EXPECT_TRUE(sameVector(camera.up, cameraBefore.up));
    EXPECT_TRUE(sameMatrix(camera.view, cameraBefore.view));
    EXPECT_TRUE(sameMatrix(camera.projection, cameraBefore.projection));
    EXPECT_TRUE(sameMatrix(camera.viewProjection, cameraBefore.viewProjection));
}

} // namespace
