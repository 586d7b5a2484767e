// Ending a run: input or a lost device stops it, shutdown takes everything down
// in a fixed order and lets the run loop end.
#include "d3dx/com_release.h"
#include "host/device/device.h"
#include "host/device/direct3d_loader.h"
#include "scene/frame_pacing.h"
#include "scene/overlay_quad.h"
#include "scene/planet.h"
#include "scene/scene_objects.h"
#include "scene/sky.h"
#include "scene/sun.h"
#include "shell/saver/saver.h"

namespace {


// A full-screen device goes back to a window before it is released, so the
// display returns to the desktop's mode.
void resetToWindowed()
{
    device->EvictManagedResources();
    D3DDISPLAYMODE desktop = {};
    if (!direct3D || FAILED(direct3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop)))
        return; // no format to reset with; releasing the device restores the mode too
    D3DPRESENT_PARAMETERS windowed = {};
    windowed.BackBufferFormat = desktop.Format;
    windowed.BackBufferCount = 1;
    windowed.SwapEffect = D3DSWAPEFFECT_DISCARD;
    windowed.Windowed = TRUE;
    windowed.EnableAutoDepthStencil = TRUE;
    windowed.AutoDepthStencilFormat = D3DFMT_D16;
    device->Reset(&windowed);
}

} // namespace

void VSaver::stop()
{
    if (mode == Screensaver || mode == Test)
        shutdown();
}

void VSaver::shutdown()
{
    ShowCursor(TRUE);
    sceneEnabled = false;
    if (mode == Screensaver) {
        SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, FALSE, nullptr, 0);
        releaseScene();
    }

    if (device) {
        resetToWindowed();
        releaseAndClear(device);
    }
    releaseAndClear(direct3D);

    ShowWindow(mainWindow, SW_HIDE);
    Sleep(250);
    DestroyWindow(mainWindow);
    windowProcEnabled = false;
    PostQuitMessage(0);
}

void VSaver::releaseScene()
{
    sceneEnabled = false;
    if (sky) {
        sky->Release();
        delete sky;
        sky = nullptr;
    }
    if (planet) {
        planet->Release();
        delete planet;
        planet = nullptr;
    }
    if (sun) {
        sun->Release();
        delete sun;
        sun = nullptr;
    }
    releaseAndClear(barTexture);
    releaseAndClear(logoTexture);
    delete camera;
    camera = nullptr;
    releaseAndClear(quadVertexBuffer);
    releaseFramePacing();
}
