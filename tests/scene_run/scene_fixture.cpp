#include "tests/scene_run/scene_fixture.h"

#include "host/device/device.h"
#include "scene/planet.h"
#include "scene/scene_objects.h"
#include "tests/support/recording_device.h"

#include <d3dx9math.h>

SceneTest::SceneTest()
{
    device = testDevice.makeRecordingDevice(recording);
    D3DXCreateMatrixStack(0, &matrixStack);
    saver.mode = Screensaver;
    saver.mainWindow = testDevice.window();
    saver.instance = GetModuleHandleA(nullptr);
    saver.sceneEnabled = true;
    saver.displayWidth = 640;
    saver.displayHeight = 480;
    saver.stateCache.fill();
    firstFrame = true;
    sunAngle = 0.0f;
}

SceneTest::~SceneTest()
{
    saver.releaseScene();
    if (device)
        device->Release();
    device = nullptr;
    if (matrixStack)
        matrixStack->Release();
    matrixStack = nullptr;
}

std::vector<const RecordedCall*> SceneTest::callsOf(CallKind kind, std::size_t from) const
{
    std::vector<const RecordedCall*> found;
    for (std::size_t i = from; i < recording->calls.size(); ++i) {
        if (recording->calls[i].kind == kind)
            found.push_back(&recording->calls[i]);
    }
    return found;
}

std::vector<const RecordedCall*> SceneTest::meshPasses(std::size_t from) const
{
    std::vector<const RecordedCall*> passes;
    const void* lastProgram = nullptr;
    for (const RecordedCall* draw : callsOf(CallKind::DrawIndexedPrimitive, from)) {
        const std::size_t at = draw - recording->calls.data();
        const void* program = recording->objectAt(CallKind::SetVertexShader, 0, at);
        if (passes.empty() || !program || program != lastProgram)
            passes.push_back(draw);
        lastProgram = program;
    }
    return passes;
}

void SceneTest::holdCamera(double longitude, double latitude, float distance)
{
    CFlightPath& path = saver.flightPath;
    path = CFlightPath();
    path.longitude = longitude;
    path.latitude = latitude;
    path.segmentLength = 1e9; // no new segment, no bank
    CameraDrift& drift = saver.drift;
    drift.zoomDistance = drift.zoomTarget = distance;
    drift.zoomRate = 0;
    drift.zoomTimeLeft = drift.swayTimeLeft = 1e9f;
    drift.swayX = drift.swayY = drift.swayRateX = drift.swayRateY = 0;
    saver.fadeLevel = 0;
    firstFrame = false;
}

void SceneTest::drawPlanet(const D3DXVECTOR3& eye, const D3DXVECTOR3& target)
{
    camera->SetView(eye, target, D3DXVECTOR3(0, 1, 0));
    camera->Update();
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    saver.planet->DrawSurface(D3DXVec3Length(&eye));
    saver.planet->DrawAtmosphere(D3DXVec3Length(&eye));
}
