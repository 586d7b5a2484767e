// Creating the full-screen device: Direct3D, the Pixel Shader 2.0 test, the
// back buffer, antialiasing, vertex processing, then the scene.
#include "host/run/device_setup.h"

#include "host/device/device.h"
#include "host/device/direct3d_loader.h"
#include "scene/frame_hook.h"
#include "scene/scene_assembly.h"
#include "settings/store/display_sizes.h"
#include "settings/store/saver_settings.h"
#include "settings/store/web_addresses.h"
#include "shell/saver/open_url.h"
#include "shell/saver/saver.h"

#include <initializer_list>

namespace {

struct ErrorMessage {
    int code;
    const char* text;
};

constexpr ErrorMessage errorMessages[] = {
    {DeviceCreationFailed, "Unable to initialize Direct3D. You should update video card drivers."},
    {SceneAssemblyFailed, nullptr},
    {Direct3DUnusable, "Unable to create Direct3D object"},
};

bool lacksPixelShader2()
{
    D3DCAPS9 caps = {};
    return SUCCEEDED(direct3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps)) &&
           (caps.PixelShaderVersion & 0xFFFF) < 0x0200;
}

D3DMULTISAMPLE_TYPE chooseMultisampling()
{
    if (readSetting(antialiasingSetting) == 0)
        return D3DMULTISAMPLE_NONE;
    for (D3DMULTISAMPLE_TYPE samples : {D3DMULTISAMPLE_4_SAMPLES, D3DMULTISAMPLE_2_SAMPLES}) {
        if (SUCCEEDED(direct3D->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_D16, FALSE,
                                                           samples, nullptr)))
            return samples;
    }
    return D3DMULTISAMPLE_NONE;
}

// The back buffer's size: the chosen resolution, or the desktop's.
SIZE displaySize(bool changeResolution)
{
    if (changeResolution) {
        const DisplaySize size = displaySizeForResolution(readSetting(resolutionSetting));
        return {size.width, size.height};
    }
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

D3DPRESENT_PARAMETERS presentParameters(int width, int height, HWND window)
{
    D3DPRESENT_PARAMETERS present = {};
    present.BackBufferWidth = width;
    present.BackBufferHeight = height;
    present.BackBufferFormat = D3DFMT_X8R8G8B8;
    present.BackBufferCount = 1;
    present.MultiSampleType = chooseMultisampling();
    present.SwapEffect = D3DSWAPEFFECT_DISCARD;
    present.hDeviceWindow = window;
    present.Windowed = FALSE;
    present.EnableAutoDepthStencil = TRUE;
    present.AutoDepthStencilFormat = D3DFMT_D16;
    present.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    return present;
}

// Hardware vertex processing first; the same device with software vertex
// processing when the hardware refuses. Null when both are refused.
IDirect3DDevice9* createWithVertexProcessing(HWND window, const D3DPRESENT_PARAMETERS& present)
{
    IDirect3DDevice9* created = nullptr;
    for (DWORD vertexProcessing : {D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_SOFTWARE_VERTEXPROCESSING}) {
        D3DPRESENT_PARAMETERS parameters = present;
        if (SUCCEEDED(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, vertexProcessing,
                                             &parameters, &created)))
            return created;
        created = nullptr;
    }
    return nullptr;
}

// The scene's files read ahead while Direct3D and the device are made, for as
// long as the setup lasts: however it ends, no thread of them outlives it.
class SceneFilesReadAhead {
public:
    explicit SceneFilesReadAhead(HMODULE module) { startReadingSceneFiles(module); }
    ~SceneFilesReadAhead() { stopReadingSceneFiles(); }
    SceneFilesReadAhead(const SceneFilesReadAhead&) = delete;
    SceneFilesReadAhead& operator=(const SceneFilesReadAhead&) = delete;
};

// Every failed setup ends here, so `errorCode` always says why.
DeviceOutcome failure(DeviceOutcome outcome, DeviceError reason)
{
    errorCode = reason;
    return outcome;
}

} // namespace

const char* deviceErrorMessage(int code)
{
    for (const ErrorMessage& message : errorMessages) {
        if (message.code == code)
            return message.text;
    }
    return "Unknown error";
}

void endForMissingPixelShader2()
{
    MessageBoxA(nullptr,
                "Screensaver requires videocard with Pixel Shader v2.0 support and will not work on this "
                "computer ",
                "Warning", MB_OK);
    openUrl(faqUrl);
    Sleep(250);
    TerminateProcess(GetCurrentProcess(), 0);
    ExitProcess(0); // not reached: TerminateProcess ends the calling process
}

DeviceOutcome VSaver::createDevice()
{
    const SceneFilesReadAhead readAhead(instance);
    direct3D = takeDirect3D();
    if (!direct3D)
        return failure(DeviceOutcome::Failed, Direct3DUnusable);
    if (lacksPixelShader2())
        return failure(DeviceOutcome::NeedsPixelShader2, Direct3DUnusable);

    const SIZE size = displaySize(changeResolution);
    displayWidth = size.cx;
    displayHeight = size.cy;
    const D3DPRESENT_PARAMETERS present = presentParameters(displayWidth, displayHeight, mainWindow);
    device = createWithVertexProcessing(mainWindow, present);
    if (!device)
        return failure(DeviceOutcome::Failed, DeviceCreationFailed);

    // A device without the overlays' matrix stack is as unusable as none.
    if (FAILED(D3DXCreateMatrixStack(0, &matrixStack)))
        return failure(DeviceOutcome::Failed, DeviceCreationFailed);
    frameHook().sceneAssemblyBegins();
    if (!assembleScene())
        return failure(DeviceOutcome::Failed, SceneAssemblyFailed);
    frameHook().sceneAssembled();
    return DeviceOutcome::Ready;
}
