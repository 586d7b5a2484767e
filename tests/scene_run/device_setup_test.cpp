// Device setup through the recording Direct3D: what it asks for, how it falls
// back, and what a failure reports.
#include "host/device/device.h"
#include "host/device/direct3d_loader.h"
#include "host/run/device_setup.h"
#include "settings/store/registry.h"
#include "shell/saver/saver.h"
#include "tests/support/recording_direct3d.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

void clearSetting(const char* name)
{
    RegDeleteKeyValueA(HKEY_CURRENT_USER, "Software\\Vantorin Interactive\\Quillmere Screensaver\\Settings", name);
}

class DeviceSetup : public ::testing::Test {
protected:
    DeviceSetup()
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "DeviceSetupWindow";
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, "DeviceSetupWindow", "", WS_POPUP, 0, 0, 1280, 1024, nullptr, nullptr,
                                 windowClass.hInstance, nullptr);
        saver.mode = Screensaver;
        saver.mainWindow = window;
        saver.instance = GetModuleHandleA(nullptr);
        saver.sceneEnabled = true;
        saver.stateCache.fill();
        createDirect3D = recordingDirect3DFactory(recording);
        errorCode = 0;
    }

    ~DeviceSetup() override
    {
        saver.releaseScene();
        for (IUnknown** object : {reinterpret_cast<IUnknown**>(&device), reinterpret_cast<IUnknown**>(&direct3D),
                                  reinterpret_cast<IUnknown**>(&matrixStack)}) {
            if (*object)
                (*object)->Release();
            *object = nullptr;
        }
        createDirect3D = nullptr;
        errorCode = 0;
        DestroyWindow(window);
        for (const char* name : {"UseFSAA", "ChangeResolution", "Resolution"})
            clearSetting(name);
    }

    const RecordedCall* creation(std::size_t n) const
    {
        std::size_t seen = 0;
        for (const RecordedCall& call : recording->calls) {
            if (call.kind == CallKind::CreateDevice && seen++ == n)
                return &call;
        }
        return nullptr;
    }

    std::shared_ptr<Recording> recording = std::make_shared<Recording>();
    HWND window = nullptr;
    VSaver saver;
};

TEST(DeviceErrors, EachCodeHasItsMessage)
{
    EXPECT_STREQ(deviceErrorMessage(1), "Unable to initialize Direct3D. You should update video card drivers.");
    EXPECT_EQ(deviceErrorMessage(2), nullptr);
    EXPECT_STREQ(deviceErrorMessage(4), "Unable to create Direct3D object");
    for (int code : {0, 3, -1, 5})
        EXPECT_STREQ(deviceErrorMessage(code), "Unknown error") << code;
}

TEST_F(DeviceSetup, NoDirect3DObjectIsErrorFour)
{
    recording->faults.noDirect3D = true;
    EXPECT_EQ(saver.createDevice(), DeviceOutcome::Failed);
    EXPECT_EQ(errorCode, 4);
    EXPECT_EQ(recording->next(CallKind::CreateDevice), Recording::none);

    createDirect3D = nullptr; // a d3d9.dll without its entry point
    EXPECT_EQ(saver.createDevice(), DeviceOutcome::Failed);
    EXPECT_EQ(errorCode, 4);
}

TEST_F(DeviceSetup, RefusedHardwareAndSoftwareIsErrorOne)
{
    recording->faults.refusedBehaviour = 0;
    EXPECT_EQ(saver.createDevice(), DeviceOutcome::Failed);
    EXPECT_EQ(errorCode, 1);
    ASSERT_NE(creation(1), nullptr);
    EXPECT_EQ(creation(2), nullptr);
    EXPECT_EQ(creation(0)->value, static_cast<DWORD>(D3DCREATE_HARDWARE_VERTEXPROCESSING));
    EXPECT_EQ(creation(1)->value, static_cast<DWORD>(D3DCREATE_SOFTWARE_VERTEXPROCESSING));
    EXPECT_EQ(device, nullptr);
}

TEST_F(DeviceSetup, AsksForAFullScreenBackBufferOfTheScreensSize)
{
    recording->faults.refusedBehaviour = 0;
    saver.createDevice();
    const D3DPRESENT_PARAMETERS& asked = creation(0)->presentParameters;
    EXPECT_EQ(asked.BackBufferWidth, static_cast<UINT>(GetSystemMetrics(SM_CXSCREEN)));
    EXPECT_EQ(asked.BackBufferHeight, static_cast<UINT>(GetSystemMetrics(SM_CYSCREEN)));
    EXPECT_EQ(asked.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(asked.BackBufferCount, 1u);
    EXPECT_EQ(asked.MultiSampleType, D3DMULTISAMPLE_NONE);
    EXPECT_EQ(asked.SwapEffect, D3DSWAPEFFECT_DISCARD);
    EXPECT_EQ(asked.hDeviceWindow, window);
    EXPECT_FALSE(asked.Windowed);
    EXPECT_TRUE(asked.EnableAutoDepthStencil);
    EXPECT_EQ(asked.AutoDepthStencilFormat, D3DFMT_D16);
    EXPECT_EQ(asked.Flags, 0u);
    EXPECT_EQ(asked.FullScreen_RefreshRateInHz, 0u);
    EXPECT_EQ(asked.PresentationInterval, static_cast<UINT>(D3DPRESENT_INTERVAL_ONE));
    // No antialiasing was asked for, so no question about it was asked.
    EXPECT_EQ(recording->next(CallKind::CheckDeviceMultiSampleType), Recording::none);

    recording->clear();
    saver.changeResolution = true;
    writeSettingInt("Settings", "Resolution", 4);
    saver.createDevice();
    EXPECT_EQ(creation(0)->presentParameters.BackBufferWidth, 1600u);
    EXPECT_EQ(creation(0)->presentParameters.BackBufferHeight, 1200u);
}

TEST_F(DeviceSetup, AntialiasingTakesTheMostSamplesOffered)
{
    writeSettingInt("Settings", "UseFSAA", 1);
    recording->faults.refusedBehaviour = 0;
    const struct {
        std::vector<D3DMULTISAMPLE_TYPE> offered;
        D3DMULTISAMPLE_TYPE chosen;
    } cases[] = {
        {{D3DMULTISAMPLE_2_SAMPLES, D3DMULTISAMPLE_4_SAMPLES}, D3DMULTISAMPLE_4_SAMPLES},
        {{D3DMULTISAMPLE_2_SAMPLES}, D3DMULTISAMPLE_2_SAMPLES},
        {{}, D3DMULTISAMPLE_NONE},
    };
    for (const auto& c : cases) {
        recording->clear();
        recording->faults.multiSampleTypes = c.offered;
        saver.createDevice();
        EXPECT_EQ(creation(0)->presentParameters.MultiSampleType, c.chosen);
        EXPECT_EQ(creation(1)->presentParameters.MultiSampleType, c.chosen) << "the same for software";
        for (std::size_t index : recording->indicesOf(CallKind::CheckDeviceMultiSampleType)) {
            EXPECT_EQ(recording->calls[index].value, static_cast<DWORD>(D3DFMT_D16));
            EXPECT_FALSE(recording->calls[index].windowed);
        }
        if (direct3D)
            direct3D->Release();
        direct3D = nullptr;
    }
}

TEST_F(DeviceSetup, FallsBackToSoftwareVertexProcessingAndAssemblesTheScene)
{
    recording->faults.refusedBehaviour = D3DCREATE_HARDWARE_VERTEXPROCESSING;
    ASSERT_EQ(saver.createDevice(), DeviceOutcome::Ready);
    EXPECT_EQ(errorCode, 0);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(matrixStack, nullptr);
    EXPECT_TRUE(FAILED(creation(0)->result));
    EXPECT_EQ(creation(1)->result, D3D_OK);
    EXPECT_EQ(recording->indicesOf(CallKind::Present).size(), 7u) << "the loading frames";
}

} // namespace

namespace {

TEST(Direct3DLoader, UnloadingForgetsTheEntryPointWithTheLibrary)
{
    ASSERT_TRUE(loadDirect3D());
    ASSERT_NE(createDirect3D, nullptr);
    unloadDirect3D();
    EXPECT_EQ(d3d9Module, nullptr);
    EXPECT_EQ(createDirect3D, nullptr);
    unloadDirect3D(); // twice is harmless
    EXPECT_EQ(d3d9Module, nullptr);
}

// The object made ahead on its own thread is the one taken, and works on the
// taking thread; one never taken is waited for and let go before the library
// goes, not left to run in a freed library.
TEST(Direct3DLoader, AnObjectMadeAheadIsTakenOrLetGoBeforeTheLibrary)
{
    ASSERT_TRUE(loadDirect3D());
    startMakingDirect3D();
    IDirect3D9* taken = takeDirect3D();
    ASSERT_NE(taken, nullptr);
    D3DCAPS9 caps = {};
    EXPECT_EQ(taken->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps), D3D_OK);
    taken->Release();

    startMakingDirect3D();
    unloadDirect3D();
    EXPECT_EQ(d3d9Module, nullptr);
    EXPECT_EQ(takeDirect3D(), nullptr) << "nothing left to take, nothing to make it with";
}

} // namespace
