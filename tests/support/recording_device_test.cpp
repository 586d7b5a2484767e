// The recording proxies over a real device: what they pass on, what they
// record, the faults they inject and their reference counts.
#include "tests/support/recording_device.h"
#include "tests/support/recording_direct3d.h"
#include "tests/support/test_device.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

struct OverlayVertex {
    float x, y, z;
    DWORD colour;
    float tu0, tv0, tu1, tv1;
};

constexpr DWORD overlayFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2;

D3DMATRIX matrixFrom(float first)
{
    D3DMATRIX matrix;
    for (int i = 0; i < 16; ++i)
        (&matrix._11)[i] = first + static_cast<float>(i);
    return matrix;
}

bool sameMatrix(const D3DMATRIX& a, const D3DMATRIX& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

ULONG referencesOf(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

// Writes six vertices whose x counts up from `firstX`.
void writeQuad(IDirect3DVertexBuffer9* buffer, DWORD lockFlags, float firstX)
{
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 6 * sizeof(OverlayVertex), &data, lockFlags), D3D_OK);
    auto* vertices = static_cast<OverlayVertex*>(data);
    for (int i = 0; i < 6; ++i)
        vertices[i] = { firstX + i, -1.0f, 0.5f, 0xFF000000u + i, 0.25f * i, 0.99f, 0.0f, 0.0f };
    ASSERT_EQ(buffer->Unlock(), D3D_OK);
}

// A recording proxy over a TestDevice, released at the end of the test.
struct RecordingFixture : testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(device);
        proxy = device.makeRecordingDevice(recording);
    }
    void TearDown() override
    {
        if (proxy)
            proxy->Release();
    }

    IDirect3DVertexBuffer9* quadBuffer()
    {
        IDirect3DVertexBuffer9* buffer = nullptr;
        EXPECT_EQ(proxy->CreateVertexBuffer(6 * sizeof(OverlayVertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                      overlayFvf, D3DPOOL_SYSTEMMEM, &buffer, nullptr),
            D3D_OK);
        return buffer;
    }

    TestDevice device { 64, 64 };
    std::shared_ptr<Recording> recording = std::make_shared<Recording>();
    RecordingDevice* proxy = nullptr;
};

using RecordingDeviceTest = RecordingFixture;

TEST_F(RecordingDeviceTest, PassesCallsOnAndRecordsThemInOrderWithTheirResults)
{
    const D3DMATRIX view = matrixFrom(3.0f);
    EXPECT_EQ(proxy->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    EXPECT_EQ(proxy->SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_POINT), D3D_OK);
    EXPECT_EQ(proxy->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD), D3D_OK);
    EXPECT_EQ(proxy->SetTransform(D3DTS_VIEW, &view), D3D_OK);
    EXPECT_EQ(proxy->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00102030, 0.75f, 0), D3D_OK);
    EXPECT_EQ(proxy->BeginScene(), D3D_OK);
    EXPECT_EQ(proxy->BeginScene(), D3DERR_INVALIDCALL); // already in a scene: the device's own answer
    EXPECT_EQ(proxy->EndScene(), D3D_OK);
    EXPECT_EQ(proxy->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(proxy->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW), D3D_OK);

    // The real device has the states.
    DWORD value = 0;
    device->GetSamplerState(1, D3DSAMP_MAGFILTER, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTEXF_POINT));
    device->GetTextureStageState(1, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_ADD));
    D3DMATRIX realView;
    device->GetTransform(D3DTS_VIEW, &realView);
    EXPECT_TRUE(sameMatrix(realView, view));

    const auto& calls = recording->calls;
    const CallKind expected[] = { CallKind::SetRenderState, CallKind::SetSamplerState,
        CallKind::SetTextureStageState, CallKind::SetTransform, CallKind::Clear, CallKind::BeginScene,
        CallKind::BeginScene, CallKind::EndScene, CallKind::Present, CallKind::SetRenderState };
    ASSERT_EQ(calls.size(), std::size(expected));
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i].kind, expected[i]) << "call " << i;
    EXPECT_EQ(calls[1].index, 1u);
    EXPECT_EQ(calls[1].type, static_cast<DWORD>(D3DSAMP_MAGFILTER));
    EXPECT_EQ(calls[1].value, static_cast<DWORD>(D3DTEXF_POINT));
    EXPECT_EQ(calls[3].type, static_cast<DWORD>(D3DTS_VIEW));
    EXPECT_TRUE(sameMatrix(calls[3].matrix, view));
    EXPECT_EQ(calls[4].type, static_cast<DWORD>(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER));
    EXPECT_EQ(calls[4].value, 0x00102030u);
    EXPECT_FLOAT_EQ(calls[4].z, 0.75f);
    EXPECT_EQ(calls[5].result, D3D_OK);
    EXPECT_EQ(calls[6].result, D3DERR_INVALIDCALL);

    EXPECT_EQ(recording->next(CallKind::SetRenderState, 1), 9u);
    EXPECT_EQ(recording->next(CallKind::Reset), Recording::none);
    EXPECT_EQ(recording->indicesOf(CallKind::SetRenderState), (std::vector<std::size_t> { 0, 9 }));
    EXPECT_EQ(recording->renderStateAt(D3DRS_CULLMODE, 0), std::nullopt);
    EXPECT_EQ(recording->renderStateAt(D3DRS_CULLMODE, 9), static_cast<DWORD>(D3DCULL_NONE));
    EXPECT_EQ(recording->renderStateAt(D3DRS_CULLMODE, 10), static_cast<DWORD>(D3DCULL_CW));
    EXPECT_EQ(recording->samplerStateAt(1, D3DSAMP_MAGFILTER, 5), static_cast<DWORD>(D3DTEXF_POINT));
    EXPECT_EQ(recording->samplerStateAt(0, D3DSAMP_MAGFILTER, 5), std::nullopt);
    // Sampler type 5 and texture-stage type 5 are different states.
    EXPECT_EQ(recording->textureStageStateAt(1, D3DTSS_COLOROP, 5), static_cast<DWORD>(D3DTOP_ADD));
    EXPECT_EQ(
        recording->samplerStateAt(1, static_cast<D3DSAMPLERSTATETYPE>(D3DTSS_COLOROP), 5), std::nullopt);

    recording->clear();
    EXPECT_TRUE(recording->calls.empty());
}

TEST_F(RecordingDeviceTest, DrawSnapshotHoldsTheDrawnVerticesTransformsAndTexture)
{
    IDirect3DVertexBuffer9* buffer = quadBuffer();
    ASSERT_NE(buffer, nullptr);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(proxy->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    const D3DMATRIX world = matrixFrom(1.0f), view = matrixFrom(20.0f), projection = matrixFrom(40.0f);
    proxy->SetTransform(D3DTS_WORLD, &world);
    proxy->SetTransform(D3DTS_VIEW, &view);
    proxy->SetTransform(D3DTS_PROJECTION, &projection);
    proxy->SetTexture(0, texture);
    proxy->SetFVF(overlayFvf);
    proxy->SetStreamSource(0, buffer, 0, sizeof(OverlayVertex));
    proxy->BeginScene();
    writeQuad(buffer, D3DLOCK_DISCARD, 10.0f);
    EXPECT_EQ(proxy->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    // The buffer rewritten in place, then only its second triangle drawn.
    writeQuad(buffer, 0, 20.0f);
    proxy->SetTexture(0, nullptr);
    EXPECT_EQ(proxy->DrawPrimitive(D3DPT_TRIANGLELIST, 3, 1), D3D_OK);
    // The stream holds our buffer, not the real one behind it.
    IDirect3DVertexBuffer9* bound = nullptr;
    UINT offset = 1, stride = 0;
    ASSERT_EQ(proxy->GetStreamSource(0, &bound, &offset, &stride), D3D_OK);
    ASSERT_EQ(bound, buffer);
    bound->Release();
    // Drawing from an array unbinds stream 0.
    const OverlayVertex up[3] = { { 1, 2, 3, 4, 5, 6, 7, 8 }, { 9, 10, 11, 12, 13, 14, 15, 16 },
        { 17, 18, 19, 20, 21, 22, 23, 24 } };
    EXPECT_EQ(proxy->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, up, sizeof(OverlayVertex)), D3D_OK);
    proxy->EndScene();

    const auto draws = recording->indicesOf(CallKind::DrawPrimitive);
    ASSERT_EQ(draws.size(), 2u);
    const RecordedCall& first = recording->calls[draws[0]];
    ASSERT_TRUE(first.snapshot);
    const auto vertices = first.snapshot->verticesAs<OverlayVertex>();
    ASSERT_EQ(vertices.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(vertices[i].x, 10.0f + i);
        EXPECT_EQ(vertices[i].colour, 0xFF000000u + i);
        EXPECT_FLOAT_EQ(vertices[i].tu0, 0.25f * i);
    }
    EXPECT_TRUE(sameMatrix(first.snapshot->world, world));
    EXPECT_TRUE(sameMatrix(first.snapshot->view, view));
    EXPECT_TRUE(sameMatrix(first.snapshot->projection, projection));
    EXPECT_EQ(first.snapshot->texture0, texture);
    EXPECT_EQ(first.type, static_cast<DWORD>(D3DPT_TRIANGLELIST));
    EXPECT_EQ(first.count, 2u);

    const auto second = recording->calls[draws[1]].snapshot->verticesAs<OverlayVertex>();
    ASSERT_EQ(second.size(), 3u);
    EXPECT_FLOAT_EQ(second[0].x, 23.0f);
    EXPECT_FLOAT_EQ(second[2].x, 25.0f);
    EXPECT_EQ(recording->calls[draws[1]].snapshot->texture0, nullptr);

    const RecordedCall& fromArray = recording->calls[recording->next(CallKind::DrawPrimitiveUP)];
    EXPECT_EQ(fromArray.snapshot->vertices.size(), sizeof up);
    EXPECT_EQ(std::memcmp(fromArray.snapshot->vertices.data(), up, sizeof up), 0);

    const RecordedCall& stream = recording->calls[recording->next(CallKind::SetStreamSource)];
    EXPECT_EQ(stream.object, buffer);
    EXPECT_EQ(stream.value, sizeof(OverlayVertex));
    proxy->SetTexture(0, nullptr);
    texture->Release();
    buffer->Release();
}

TEST_F(RecordingDeviceTest, InjectsTheChosenFaults)
{
    Faults& faults = recording->faults;
    faults.lostResult = D3DERR_DEVICELOST;
    faults.lostFromCall = 3;
    for (HRESULT expected : { D3D_OK, D3D_OK, D3DERR_DEVICELOST, D3DERR_DEVICELOST })
        EXPECT_EQ(proxy->TestCooperativeLevel(), expected);
    EXPECT_EQ(recording->calls.back().kind, CallKind::TestCooperativeLevel);
    EXPECT_EQ(recording->calls.back().result, D3DERR_DEVICELOST);

    faults.failingRenderState = D3DRS_ZWRITEENABLE;
    faults.renderStateResult = D3DERR_DRIVERINTERNALERROR;
    faults.renderStateFailures = 2;
    EXPECT_EQ(proxy->SetRenderState(D3DRS_ZWRITEENABLE, FALSE), D3DERR_DRIVERINTERNALERROR);
    EXPECT_EQ(proxy->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
    EXPECT_EQ(proxy->SetRenderState(D3DRS_ZWRITEENABLE, FALSE), D3DERR_DRIVERINTERNALERROR);
    DWORD value = 0;
    device->GetRenderState(D3DRS_ZWRITEENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(TRUE)); // the failed calls never reached the device
    EXPECT_EQ(recording->renderStateAt(D3DRS_ZWRITEENABLE, recording->calls.size()), std::nullopt);
    EXPECT_EQ(proxy->SetRenderState(D3DRS_ZWRITEENABLE, FALSE), D3D_OK);
    EXPECT_EQ(
        recording->renderStateAt(D3DRS_ZWRITEENABLE, recording->calls.size()), static_cast<DWORD>(FALSE));

    D3DCAPS9 real = {}, reported = {};
    ASSERT_EQ(device->GetDeviceCaps(&real), D3D_OK);
    faults.maxAnisotropy = 2;
    faults.pixelShaderVersion = D3DPS_VERSION(1, 4);
    ASSERT_EQ(proxy->GetDeviceCaps(&reported), D3D_OK);
    EXPECT_EQ(reported.MaxAnisotropy, 2u);
    EXPECT_EQ(reported.PixelShaderVersion, static_cast<DWORD>(D3DPS_VERSION(1, 4)));
    EXPECT_EQ(reported.MaxTextureWidth, real.MaxTextureWidth);

    EXPECT_NE(proxy->GetAvailableTextureMem(), 4096u);
    faults.availableTextureMem = 4096;
    EXPECT_EQ(proxy->GetAvailableTextureMem(), 4096u);

    IDirect3DVertexBuffer9* buffer = quadBuffer();
    ASSERT_NE(buffer, nullptr);
    faults.lockResult = D3DERR_INVALIDCALL;
    faults.lockFailures = 1;
    void* data = &value;
    EXPECT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_DISCARD), D3DERR_INVALIDCALL);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
    EXPECT_NE(data, nullptr);
    buffer->Unlock();
    buffer->Release();

    const D3DVERTEXELEMENT9 elements[] = {
        { 0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0 }, D3DDECL_END() };
    faults.declarationsBeforeFailures = 1;
    faults.declarationFailures = 1;
    for (HRESULT expected : { D3D_OK, E_OUTOFMEMORY, D3D_OK }) {
        IDirect3DVertexDeclaration9* declaration = nullptr;
        EXPECT_EQ(proxy->CreateVertexDeclaration(elements, &declaration), expected);
        EXPECT_EQ(declaration != nullptr, expected == D3D_OK);
        EXPECT_EQ(recording->calls.back().kind, CallKind::CreateVertexDeclaration);
        EXPECT_EQ(recording->calls.back().object, declaration);
        if (declaration)
            declaration->Release();
    }
}

TEST_F(RecordingDeviceTest, ResetIsRecordedWithItsParametersAndStatesAreUnknownAfterIt)
{
    proxy->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    EXPECT_EQ(proxy->EvictManagedResources(), D3D_OK);
    D3DPRESENT_PARAMETERS parameters = device.presentParameters();
    parameters.BackBufferWidth = 32;
    EXPECT_EQ(proxy->Reset(&parameters), D3D_OK);

    const std::size_t reset = recording->next(CallKind::Reset);
    ASSERT_EQ(reset, 2u);
    EXPECT_EQ(recording->calls[1].kind, CallKind::EvictManagedResources);
    EXPECT_EQ(recording->calls[reset].result, D3D_OK);
    EXPECT_EQ(recording->calls[reset].presentParameters.BackBufferWidth, 32u);
    EXPECT_EQ(recording->calls[reset].presentParameters.hDeviceWindow, device.window());
    EXPECT_EQ(recording->renderStateAt(D3DRS_CULLMODE, reset), static_cast<DWORD>(D3DCULL_NONE));
    EXPECT_EQ(recording->renderStateAt(D3DRS_CULLMODE, reset + 1), std::nullopt);
    DWORD value = 0;
    device->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_CCW)); // the real device is back to its default
}

TEST_F(RecordingDeviceTest, ReleasesTheRealDeviceWithItsLastReferenceAndNoSooner)
{
    const ULONG realBefore = referencesOf(device.get());
    IUnknown* unknown = nullptr;
    ASSERT_EQ(proxy->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(&unknown)), D3D_OK);
    EXPECT_EQ(unknown, static_cast<IUnknown*>(proxy));
    EXPECT_EQ(unknown->Release(), 1u);
    void* other = proxy;
    EXPECT_EQ(proxy->QueryInterface(__uuidof(IDirect3DDevice9Ex), &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);

    // A buffer keeps its device, as a real one does.
    IDirect3DVertexBuffer9* buffer = quadBuffer();
    ASSERT_NE(buffer, nullptr);
    IDirect3DDevice9* owner = nullptr;
    ASSERT_EQ(buffer->GetDevice(&owner), D3D_OK);
    EXPECT_EQ(owner, proxy);
    owner->Release();
    EXPECT_EQ(proxy->Release(), 1u);
    proxy = nullptr;
    EXPECT_EQ(recording->next(CallKind::Released), Recording::none);
    EXPECT_EQ(buffer->Release(), 0u);

    ASSERT_EQ(recording->calls.size(), 1u);
    EXPECT_EQ(recording->calls[0].kind, CallKind::Released);
    EXPECT_EQ(recording->calls[0].count, realBefore - 1); // the proxy's own reference is gone
    EXPECT_EQ(referencesOf(device.get()), realBefore - 1);
}

// The Direct3D proxy, made the way the program makes its Direct3D object.
struct RecordingDirect3DTest : testing::Test {
    // Another device like the bench's, on its window.
    HRESULT createDevice(IDirect3D9* direct3D, DWORD behaviour, IDirect3DDevice9** device)
    {
        D3DPRESENT_PARAMETERS parameters = bench.presentParameters();
        return direct3D->CreateDevice(
            D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, bench.window(), behaviour, &parameters, device);
    }

    TestDevice bench { 64, 64 };
    std::shared_ptr<Recording> recording = std::make_shared<Recording>();
};

TEST_F(RecordingDirect3DTest, FactoryAnswersNullWhenToldTo)
{
    recording->faults.noDirect3D = true;
    EXPECT_EQ(recordingDirect3DFactory(recording)(D3D_SDK_VERSION), nullptr);
    ASSERT_EQ(recording->calls.size(), 1u);
    EXPECT_EQ(recording->calls[0].kind, CallKind::Direct3DCreate9);
    EXPECT_EQ(recording->calls[0].value, static_cast<DWORD>(D3D_SDK_VERSION));
    EXPECT_EQ(recording->calls[0].object, nullptr);
}

TEST_F(RecordingDirect3DTest, RecordsAndSteersDeviceCreationAndSharesTheRecordingWithTheDevice)
{
    recording->faults.refusedBehaviour = D3DCREATE_HARDWARE_VERTEXPROCESSING;
    recording->faults.multiSampleTypes = std::vector<D3DMULTISAMPLE_TYPE> { D3DMULTISAMPLE_2_SAMPLES };
    recording->faults.pixelShaderVersion = D3DPS_VERSION(1, 4);
    IDirect3D9* direct3D = recordingDirect3DFactory(recording)(D3D_SDK_VERSION);
    ASSERT_NE(direct3D, nullptr);
    auto* proxy = static_cast<RecordingDirect3D*>(direct3D);

    D3DCAPS9 caps = {};
    ASSERT_EQ(direct3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_EQ(caps.PixelShaderVersion, static_cast<DWORD>(D3DPS_VERSION(1, 4)));

    DWORD quality = 7;
    EXPECT_EQ(direct3D->CheckDeviceMultiSampleType(
                  0, D3DDEVTYPE_HAL, D3DFMT_D16, FALSE, D3DMULTISAMPLE_4_SAMPLES, &quality),
        D3DERR_NOTAVAILABLE);
    EXPECT_EQ(direct3D->CheckDeviceMultiSampleType(
                  0, D3DDEVTYPE_HAL, D3DFMT_D16, FALSE, D3DMULTISAMPLE_2_SAMPLES, nullptr),
        D3D_OK);

    IDirect3DDevice9* device = reinterpret_cast<IDirect3DDevice9*>(&quality);
    EXPECT_EQ(createDevice(direct3D, D3DCREATE_HARDWARE_VERTEXPROCESSING, &device), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(device, nullptr);
    ASSERT_EQ(createDevice(direct3D, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &device), D3D_OK);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device, proxy->lastDevice);
    IDirect3D9* creator = nullptr;
    ASSERT_EQ(device->GetDirect3D(&creator), D3D_OK);
    EXPECT_EQ(creator, direct3D);
    creator->Release();
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);

    // The program lets go of the Direct3D object first; its device still keeps it.
    EXPECT_EQ(direct3D->Release(), 1u);
    EXPECT_EQ(device->Release(), 0u);

    const auto& calls = recording->calls;
    const CallKind expected[] = { CallKind::Direct3DCreate9, CallKind::CheckDeviceMultiSampleType,
        CallKind::CheckDeviceMultiSampleType, CallKind::CreateDevice, CallKind::CreateDevice, CallKind::Clear,
        CallKind::Released, CallKind::Released };
    ASSERT_EQ(calls.size(), std::size(expected));
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i].kind, expected[i]) << "call " << i;
    EXPECT_EQ(calls[0].object, direct3D);
    EXPECT_EQ(calls[1].type, static_cast<DWORD>(D3DMULTISAMPLE_4_SAMPLES));
    EXPECT_EQ(calls[1].value, static_cast<DWORD>(D3DFMT_D16));
    EXPECT_FALSE(calls[1].windowed);
    EXPECT_EQ(calls[1].result, D3DERR_NOTAVAILABLE);
    EXPECT_EQ(quality, 0u);
    EXPECT_EQ(calls[2].result, D3D_OK);
    EXPECT_EQ(calls[3].value, static_cast<DWORD>(D3DCREATE_HARDWARE_VERTEXPROCESSING));
    EXPECT_EQ(calls[3].result, D3DERR_NOTAVAILABLE);
    EXPECT_EQ(calls[4].value, static_cast<DWORD>(D3DCREATE_SOFTWARE_VERTEXPROCESSING));
    EXPECT_EQ(calls[4].result, D3D_OK);
    EXPECT_EQ(calls[4].presentParameters.hDeviceWindow, bench.window());
    EXPECT_EQ(calls[4].presentParameters.AutoDepthStencilFormat, D3DFMT_D16);
    EXPECT_EQ(calls[4].object, device);
    // The device went first, and took the last reference of the real one with it; then the Direct3D object.
    EXPECT_EQ(calls[6].object, device);
    EXPECT_EQ(calls[6].count, 0u);
    EXPECT_EQ(calls[7].object, direct3D);
    EXPECT_EQ(calls[7].count, 0u);
}

} // namespace
