#include "tests/support/test_device.h"

#include "tests/support/recording_device.h"

namespace {

using CreateFunction = IDirect3D9*(WINAPI*)(UINT);

LRESULT CALLBACK testWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND createHiddenWindow(int width, int height)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = testWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "QuillmereTestDeviceWindow";
    RegisterClassA(&windowClass);
    return CreateWindowA(windowClass.lpszClassName, "test device", WS_OVERLAPPEDWINDOW, 0, 0, width,
                         height, nullptr, nullptr, windowClass.hInstance, nullptr);
}

CreateFunction systemCreateFunction()
{
    char path[MAX_PATH];
    UINT length = GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0 || length + sizeof "\\d3d9.dll" > MAX_PATH)
        return nullptr;
    lstrcatA(path, "\\d3d9.dll");
    HMODULE module = LoadLibraryA(path);
    return module ? reinterpret_cast<CreateFunction>(
               reinterpret_cast<void*>(GetProcAddress(module, "Direct3DCreate9")))
                  : nullptr;
}

} // namespace

IDirect3D9* createSystemDirect3D(UINT sdkVersion)
{
    static const CreateFunction create = systemCreateFunction();
    return create ? create(sdkVersion) : nullptr;
}

TestDevice::TestDevice(int width, int height)
{
    direct3D_ = createSystemDirect3D();
    window_ = createHiddenWindow(width, height);
    if (!direct3D_ || !window_)
        return;

    D3DPRESENT_PARAMETERS& parameters = parameters_;
    parameters.BackBufferWidth = width;
    parameters.BackBufferHeight = height;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window_;
    parameters.Windowed = TRUE;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D16;
    parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    if (FAILED(direct3D_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_,
                                       D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE,
                                       &parameters, &device_)))
        device_ = nullptr;
}

TestDevice::~TestDevice()
{
    if (device_)
        device_->Release();
    if (direct3D_)
        direct3D_->Release();
    if (window_)
        DestroyWindow(window_);
}

RecordingDevice* TestDevice::makeRecordingDevice(std::shared_ptr<Recording> recording) const
{
    return new RecordingDevice(device_, std::move(recording));
}

HMODULE wineD3dx()
{
    static HMODULE module = LoadLibraryA("d3dx9_43.dll");
    return module;
}

DWORD backBufferCentre(IDirect3DDevice9* device)
{
    IDirect3DSurface9* backBuffer = nullptr;
    IDirect3DSurface9* copy = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    D3DSURFACE_DESC desc;
    backBuffer->GetDesc(&desc);
    device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy, nullptr);
    device->GetRenderTargetData(backBuffer, copy);
    D3DLOCKED_RECT locked;
    copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    const DWORD pixel = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) +
                                                       desc.Height / 2 * locked.Pitch)[desc.Width / 2];
    copy->UnlockRect();
    copy->Release();
    backBuffer->Release();
    return pixel;
}
