// The renderer program itself (entry, initialisation, device setup, scene
// assembly and run loop, all unchanged) with the camera and the sun held, by
// the linker's --wrap, at a few chosen moments of a run, one after the other:
// the planet close, half way and far, the sun clear of it, at its limb, far
// behind it, and behind the camera. Each moment's frame is read back as it is
// presented and kept as $QM_SHOTS\moment-NAME.bmp; for each the program prints
//
//   moment NAME LIGHT SUNLIT
//
// LIGHT the mean brightness of the frame (0 to 255) and SUNLIT the share of
// its pixels, in thousandths, that are nearly white, and then it ends the run
// as a key press does. Run it as the program is run, with "/s".
#include "camera_drift.h"
#include "device.h"
#include "flight_path.h"
#include "forwarding_device.h"
#include "preview_window.h"
#include "saver.h"
#include "scene_objects.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

extern "C" void __real__ZN6VSaver12composeFrameEd(VSaver* saver, double dt);
extern "C" void __real__Z13advanceFlightR11CFlightPathdbR11D3DXVECTOR3S2_(CFlightPath& path, double dt,
                                                                          bool firstFrame, D3DXVECTOR3& W,
                                                                          D3DXVECTOR3& U);

namespace {

// How the sun stands: by the distance of the line from the eye to the sun
// from the planet's centre (in planet radii) on the near side, or behind the
// camera.
constexpr float sunBehindCamera = -1.0f;

struct Moment {
    const char* name;
    float distance;  // of the camera from the planet's centre
    float sightLine; // the sun's line of sight from the centre, or sunBehindCamera
};

const Moment moments[] = {
    {"close-sun-far-behind", 1.5f, 0.3f},   {"close-sun-behind-the-camera", 1.5f, sunBehindCamera},
    {"middle-sun-clear", 2.6f, 1.12f},      {"middle-sun-at-the-limb", 2.6f, 0.98f},
    {"middle-sun-far-behind", 2.6f, 0.4f},  {"far-sun-clear", 5.0f, 1.4f},
    {"far-sun-at-the-limb", 5.0f, 0.98f},   {"far-sun-far-behind", 5.0f, 0.3f},
    {"far-sun-behind-the-camera", 5.0f, sunBehindCamera},
};
constexpr int momentCount = sizeof moments / sizeof moments[0];

// The fade from black is over and the loading textures are gone well before.
constexpr int warmUpFrames = 30;
// Frames at each moment before the one kept: the sun's sprites settle.
constexpr int framesPerMoment = 4;

// The camera looks along this direction, a little from above the sun's plane.
const D3DXVECTOR3 flightDirection(0.0f, -0.12f, 0.99277f);

int momentNow = -1;

float sunAngleFor(const Moment& moment, const D3DXVECTOR3& eye)
{
    // The sun is 50 away in the horizontal plane; look for the angle whose
    // line of sight from the eye passes the centre at the wanted distance.
    const float eyeDistance = D3DXVec3Length(&eye);
    const float wanted = moment.sightLine == sunBehindCamera
                             ? 3.14159f
                             : std::asin(std::fmin(moment.sightLine / eyeDistance, 1.0f));
    D3DXVECTOR3 towardsCentre = -eye;
    D3DXVec3Normalize(&towardsCentre, &towardsCentre);
    float best = 0.0f, bestError = 1e9f;
    for (int step = 0; step < 20000; ++step) {
        const float angle = step * 6.2831853f / 20000;
        D3DXVECTOR3 towardsSun = D3DXVECTOR3(50.0f * std::cos(angle), 0.0f, 50.0f * std::sin(angle)) - eye;
        D3DXVec3Normalize(&towardsSun, &towardsSun);
        const float error = std::fabs(std::acos(std::fmax(-1.0f, std::fmin(1.0f, D3DXVec3Dot(&towardsSun,
                                                                                             &towardsCentre)))) -
                                      wanted);
        if (error < bestError) {
            bestError = error;
            best = angle;
        }
    }
    return best;
}

void holdCamera(VSaver& saver, const Moment& moment)
{
    CameraDrift& drift = saver.drift;
    drift.zoomDistance = drift.zoomTarget = moment.distance;
    drift.zoomRate = 0;
    drift.zoomTimeLeft = 1e6f;
    drift.swayX = drift.swayY = 0;
    drift.swayRateX = drift.swayRateY = 0;
    drift.swayTimeLeft = 1e6f;
    sunAngle = sunAngleFor(moment, -moment.distance * flightDirection);
}

void keepFrame(IDirect3DDevice9* device, const Moment& moment)
{
    IDirect3DSurface9 *backBuffer = nullptr, *surface = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)))
        return;
    D3DSURFACE_DESC description;
    backBuffer->GetDesc(&description);
    const int width = static_cast<int>(description.Width);
    const int height = static_cast<int>(description.Height);
    if (FAILED(device->CreateOffscreenPlainSurface(width, height, description.Format, D3DPOOL_SYSTEMMEM, &surface,
                                                  nullptr))) {
        backBuffer->Release();
        return;
    }
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(device->GetRenderTargetData(backBuffer, surface)) &&
        SUCCEEDED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
        double light = 0;
        size_t sunlit = 0;
        for (int y = 0; y < height; ++y) {
            const DWORD* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch);
            for (int x = 0; x < width; ++x) {
                const DWORD p = row[x];
                pixels[static_cast<size_t>(y) * width + x] = p;
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                light += (r + g + b) / 3.0;
                sunlit += r > 240 && g > 240 && b > 220;
            }
        }
        surface->UnlockRect();
        std::printf("moment %s %.1f %zu\n", moment.name, light / pixels.size(), sunlit * 1000 / pixels.size());
        std::fflush(stdout);
        keepPicture(pixels, width, height, (std::string("moment-") + moment.name + ".bmp").c_str());
    }
    surface->Release();
    backBuffer->Release();
}

// The device as the scene sees it: the frame to keep is read back just before
// it is presented.
class MomentDevice : public ForwardingDevice {
public:
    using ForwardingDevice::ForwardingDevice;
    const Moment* keepNext = nullptr;

    STDMETHODIMP Present(const RECT* source, const RECT* destination, HWND window, const RGNDATA* dirty) override
    {
        if (keepNext)
            keepFrame(real(), *keepNext);
        keepNext = nullptr;
        return ForwardingDevice::Present(source, destination, window, dirty);
    }
};

MomentDevice* momentDevice = nullptr;

} // namespace

extern "C" void __wrap__Z13advanceFlightR11CFlightPathdbR11D3DXVECTOR3S2_(CFlightPath& path, double dt,
                                                                          bool firstFrame, D3DXVECTOR3& W,
                                                                          D3DXVECTOR3& U)
{
    __real__Z13advanceFlightR11CFlightPathdbR11D3DXVECTOR3S2_(path, dt, firstFrame, W, U);
    if (momentNow >= 0) {
        D3DXVec3Normalize(&W, &flightDirection);
        U = D3DXVECTOR3(0, 1, 0);
    }
}

extern "C" void __wrap__ZN6VSaver12composeFrameEd(VSaver* saver, double dt)
{
    static int frame = 0;
    ++frame;
    if (frame == warmUpFrames) {
        // From here on the scene draws through the watching device.
        momentDevice = new MomentDevice(device);
        device->Release();
        device = momentDevice;
    }
    if (frame > warmUpFrames) {
        const int index = (frame - warmUpFrames - 1) / framesPerMoment;
        if (index >= momentCount) {
            saver->stop();
            return;
        }
        momentNow = index;
        holdCamera(*saver, moments[index]);
        if ((frame - warmUpFrames) % framesPerMoment == 0)
            momentDevice->keepNext = &moments[index];
    }
    __real__ZN6VSaver12composeFrameEd(saver, dt);
}
