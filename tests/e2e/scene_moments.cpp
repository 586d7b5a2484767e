// The renderer program itself (entry, initialisation, device setup, scene
// assembly and run loop, all unchanged) with the camera and the sun held, by
// a frame hook, at a few chosen moments of a run, one after the other:
// the planet close, half way and far, the sun clear of it, at its limb, far
// behind it, and behind the camera. Each moment's frame is read back as it is
// presented and kept as $QM_SHOTS\moment-NAME.bmp; for each the program prints
//
//   moment NAME LIGHT SUNLIT
//
// LIGHT the mean brightness of the frame (0 to 255) and SUNLIT the share of
// its pixels, in thousandths, that are nearly white, and then it ends the run
// as a key press does; before the first, "back-buffer WIDTH HEIGHT SAMPLES"
// (SAMPLES 0 without antialiasing). Run it as the program is run, with "/s".
#include "host/device/device.h"
#include "shell/saver/saver.h"
#include "tests/support/forwarding_device.h"
#include "tests/support/held_camera.h"
#include "tests/support/preview_window.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const HeldView moments[] = {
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
// Every frame moves the scene on by one whole tick, as on a device that takes
// a tick or longer a frame: the sun drifts (and its rays turn) by a frame's
// time, so with the frames' own times the kept pictures would follow how fast
// this machine draws.
constexpr double ticksPerFrame = 1.0;

// The back buffer as one sample a pixel: an antialiased one resolved into a
// plain render target first, as presenting it does (its samples cannot be
// read back directly).
IDirect3DSurface9* resolvedBackBuffer(IDirect3DDevice9* device, D3DSURFACE_DESC& description)
{
    IDirect3DSurface9 *backBuffer = nullptr, *resolved = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)))
        return nullptr;
    backBuffer->GetDesc(&description);
    static bool described = false;
    if (!described) {
        std::printf("back-buffer %u %u %d\n", description.Width, description.Height,
                    static_cast<int>(description.MultiSampleType));
        described = true;
    }
    if (description.MultiSampleType == D3DMULTISAMPLE_NONE)
        return backBuffer;
    if (SUCCEEDED(device->CreateRenderTarget(description.Width, description.Height, description.Format,
                                             D3DMULTISAMPLE_NONE, 0, FALSE, &resolved, nullptr)) &&
        FAILED(device->StretchRect(backBuffer, nullptr, resolved, nullptr, D3DTEXF_NONE))) {
        resolved->Release();
        resolved = nullptr;
    }
    backBuffer->Release();
    return resolved;
}

void keepFrame(IDirect3DDevice9* device, const HeldView& moment)
{
    D3DSURFACE_DESC description;
    IDirect3DSurface9 *backBuffer = resolvedBackBuffer(device, description), *surface = nullptr;
    if (!backBuffer)
        return;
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
                // The format's fourth byte is undefined (a device may leave the
                // blended alpha there): the picture is opaque.
                pixels[static_cast<size_t>(y) * width + x] = p | 0xFF000000u;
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
    const HeldView* keepNext = nullptr;

    STDMETHODIMP Present(const RECT* source, const RECT* destination, HWND window, const RGNDATA* dirty) override
    {
        if (keepNext)
            keepFrame(real(), *keepNext);
        keepNext = nullptr;
        return ForwardingDevice::Present(source, destination, window, dirty);
    }
};

class MomentHook : public HoldingFrameHook {
public:
    void produceFrame(VSaver& saver, double dt) override;

private:
    int frame_ = 0;
    MomentDevice* momentDevice_ = nullptr;
};

void MomentHook::produceFrame(VSaver& saver, double)
{
    ++frame_;
    if (frame_ == warmUpFrames) {
        // From here on the scene draws through the watching device.
        momentDevice_ = new MomentDevice(device);
        device->Release();
        device = momentDevice_;
    }
    if (frame_ > warmUpFrames) {
        const int index = (frame_ - warmUpFrames - 1) / framesPerMoment;
        if (index >= momentCount) {
            saver.stop();
            return;
        }
        hold(saver, moments[index]);
        if ((frame_ - warmUpFrames) % framesPerMoment == 0)
            momentDevice_->keepNext = &moments[index];
    }
    saver.composeFrame(ticksPerFrame);
}

MomentHook momentHook;
const bool installed = (installFrameHook(&momentHook), true);

} // namespace
