// A device proxy for tests: every call reaches the real device, the calls that
// make up a frame are recorded in a shared Recording, and the Recording's
// faults are injected. Vertex buffers it creates come wrapped, so that their
// locks can fail too.
#pragma once

#include "tests/support/forwarding_device.h"
#include "tests/support/recording.h"

#include <memory>
#include <vector>

class RecordingVertexBuffer;

class RecordingDevice : public ForwardingDevice {
public:
    // Takes a reference of its own on `real`, and on `direct3D` when given:
    // that is what GetDirect3D answers, as a real device keeps its creator.
    RecordingDevice(
        IDirect3DDevice9* real, std::shared_ptr<Recording> recording, IDirect3D9* direct3D = nullptr);
    ~RecordingDevice() override;

    Recording& recording() const { return *recording_; }
    // For a wrapped vertex buffer that goes away.
    void forget(RecordingVertexBuffer* buffer);

    STDMETHODIMP TestCooperativeLevel() override;
    STDMETHODIMP_(UINT) GetAvailableTextureMem() override;
    STDMETHODIMP EvictManagedResources() override;
    STDMETHODIMP GetDirect3D(IDirect3D9** direct3D) override;
    STDMETHODIMP GetDeviceCaps(D3DCAPS9* caps) override;
    STDMETHODIMP Reset(D3DPRESENT_PARAMETERS* presentationParameters) override;
    STDMETHODIMP Present(const RECT* srcRect, const RECT* dstRect, HWND dstWindowOverride,
        const RGNDATA* dirtyRegion) override;
    STDMETHODIMP CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
        IDirect3DTexture9** texture, HANDLE* sharedHandle) override;
    STDMETHODIMP CreateVertexDeclaration(
        const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** declaration) override;
    STDMETHODIMP CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
        IDirect3DVertexBuffer9** vertexBuffer, HANDLE* sharedHandle) override;
    STDMETHODIMP BeginScene() override;
    STDMETHODIMP EndScene() override;
    STDMETHODIMP Clear(
        DWORD rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
    STDMETHODIMP SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    STDMETHODIMP SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    STDMETHODIMP SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
    STDMETHODIMP SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    STDMETHODIMP SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
    STDMETHODIMP DrawPrimitive(
        D3DPRIMITIVETYPE primitiveType, UINT startVertex, UINT primitiveCount) override;
    STDMETHODIMP DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex,
        UINT numVertices, UINT startIndex, UINT primCount) override;
    STDMETHODIMP DrawPrimitiveUP(
        D3DPRIMITIVETYPE primitiveType, UINT primitiveCount, const void* data, UINT stride) override;
    STDMETHODIMP ProcessVertices(UINT srcStartIndex, UINT destIndex, UINT vertexCount,
        IDirect3DVertexBuffer9* destBuffer, IDirect3DVertexDeclaration9* vertexDecl, DWORD flags) override;
    STDMETHODIMP SetFVF(DWORD fvf) override;
    STDMETHODIMP SetVertexShader(IDirect3DVertexShader9* shader) override;
    STDMETHODIMP SetVertexShaderConstantF(UINT firstRegister, const float* data, UINT count) override;
    STDMETHODIMP SetStreamSource(
        UINT streamNumber, IDirect3DVertexBuffer9* streamData, UINT offsetInBytes, UINT stride) override;
    STDMETHODIMP GetStreamSource(
        UINT streamNumber, IDirect3DVertexBuffer9** streamData, UINT* offsetInBytes, UINT* stride) override;
    STDMETHODIMP SetPixelShader(IDirect3DPixelShader9* shader) override;
    STDMETHODIMP SetPixelShaderConstantF(UINT firstRegister, const float* data, UINT count) override;

private:
    DrawSnapshot snapshot(std::vector<unsigned char> vertices) const;
    std::vector<unsigned char> streamZeroVertices(UINT firstVertex, UINT vertexCount) const;
    // The real buffer behind one of ours; any other buffer as it is.
    IDirect3DVertexBuffer9* unwrap(IDirect3DVertexBuffer9* buffer) const;

    std::shared_ptr<Recording> recording_;
    IDirect3D9* direct3D_;
    std::vector<RecordingVertexBuffer*> buffers_;
    unsigned cooperativeLevelCalls_ = 0;
};
