// Creating the full-screen device: Direct3D, the Pixel Shader 2.0 test, the
// back buffer, antialiasing, vertex processing, then the scene.
#include "device.h"

#include "direct3d_loader.h"
#include "display_sizes.h"
#include "open_url.h"
#include "registry.h"
#include "saver.h"
#include "scene_assembly.h"
#include "web_addresses.h"

#include <initializer_list>

IDirect3D9* direct3D = nullptr;
IDirect3DDevice9* device = nullptr;
ID3DXMatrixStack* matrixStack = nullptr;

namespace {

struct ErrorMessage {
    int code;
    const char* text;
};

constexpr ErrorMessage errorMessages[] = {
    {1, "Unable to initialize Direct3D. You should update video card drivers."},
    {2, nullptr},
    {4, "Unable to create Direct3D object"},
};

bool lacksPixelShader2()
{
    D3DCAPS9 caps = {};
    return SUCCEEDED(direct3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps)) &&
           (caps.PixelShaderVersion & 0xFFFF) < 0x0200;
}

D3DMULTISAMPLE_TYPE chooseMultisampling()
{
    if (readSettingInt("Settings", "UseFSAA", 0) == 0)
        return D3DMULTISAMPLE_NONE;
    for (D3DMULTISAMPLE_TYPE samples : {D3DMULTISAMPLE_4_SAMPLES, D3DMULTISAMPLE_2_SAMPLES}) {
        if (SUCCEEDED(direct3D->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_D16, FALSE,
                                                           samples, nullptr)))
            return samples;
    }
    return D3DMULTISAMPLE_NONE;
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

bool VSaver::createDevice()
{
    direct3D = createDirect3D ? createDirect3D(D3D_SDK_VERSION) : nullptr;
    if (!direct3D) {
        errorCode = 4;
        return false;
    }

    if (lacksPixelShader2()) {
        ShowWindow(mainWindow, SW_HIDE);
        ShowCursor(TRUE);
        errorCode = 4;
        MessageBoxA(nullptr,
                    "Screensaver requires videocard with Pixel Shader v2.0 support and will not work on this "
                    "computer ",
                    "Warning", MB_OK);
        openUrl(faqUrl);
        Sleep(250);
        TerminateProcess(GetCurrentProcess(), 0);
    }

    if (changeResolution) {
        const DisplaySize size = displaySizeForResolution(readSettingInt("Settings", "Resolution", 0));
        displayWidth = size.width;
        displayHeight = size.height;
    } else {
        displayWidth = GetSystemMetrics(SM_CXSCREEN);
        displayHeight = GetSystemMetrics(SM_CYSCREEN);
    }

    D3DPRESENT_PARAMETERS present = {};
    present.BackBufferWidth = displayWidth;
    present.BackBufferHeight = displayHeight;
    present.BackBufferFormat = D3DFMT_X8R8G8B8;
    present.BackBufferCount = 1;
    present.MultiSampleType = chooseMultisampling();
    present.SwapEffect = D3DSWAPEFFECT_DISCARD;
    present.hDeviceWindow = mainWindow;
    present.Windowed = FALSE;
    present.EnableAutoDepthStencil = TRUE;
    present.AutoDepthStencilFormat = D3DFMT_D16;
    present.PresentationInterval = D3DPRESENT_INTERVAL_ONE;

    startReadingScenePictures(instance);

    // Hardware vertex processing first; the same device with software vertex
    // processing when the hardware refuses.
    for (DWORD vertexProcessing : {D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_SOFTWARE_VERTEXPROCESSING}) {
        D3DPRESENT_PARAMETERS parameters = present;
        if (SUCCEEDED(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mainWindow, vertexProcessing,
                                             &parameters, &device)))
            break;
        device = nullptr;
    }
    if (!device) {
        errorCode = 1;
        return false;
    }

    if (FAILED(D3DXCreateMatrixStack(0, &matrixStack)))
        return false;
    if (!assembleScene()) {
        errorCode = 2;
        return false;
    }
    return true;
}
