#include "tests/support/recording_device.h"

#include "tests/support/recording_vertex_buffer.h"

#include <algorithm>
#include <cstring>

namespace {

UINT verticesOf(D3DPRIMITIVETYPE type, UINT primitives)
{
    switch (type) {
    case D3DPT_POINTLIST:
        return primitives;
    case D3DPT_LINELIST:
        return 2 * primitives;
    case D3DPT_LINESTRIP:
        return primitives ? primitives + 1 : 0;
    case D3DPT_TRIANGLELIST:
        return 3 * primitives;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return primitives ? primitives + 2 : 0;
    default:
        return 0;
    }
}

RecordedCall naming(RecordedCall call, const void* object)
{
    call.object = object;
    return call;
}

RecordedCall holding(RecordedCall call, const float* constants, UINT registers)
{
    if (constants)
        call.floats.assign(constants, constants + 4 * registers);
    return call;
}

} // namespace

RecordingDevice::RecordingDevice(
    IDirect3DDevice9* real, std::shared_ptr<Recording> recording, IDirect3D9* direct3D)
    : ForwardingDevice(real)
    , recording_(std::move(recording))
    , direct3D_(direct3D)
{
    if (direct3D_)
        direct3D_->AddRef();
}

RecordingDevice::~RecordingDevice()
{
    RecordedCall released { CallKind::Released };
    released.object = this;
    released.count = real_->Release();
    real_ = nullptr;
    recording_->add(released);
    if (direct3D_)
        direct3D_->Release();
}

void RecordingDevice::forget(RecordingVertexBuffer* buffer)
{
    buffers_.erase(std::remove(buffers_.begin(), buffers_.end(), buffer), buffers_.end());
}

STDMETHODIMP RecordingDevice::TestCooperativeLevel()
{
    const Faults& faults = recording_->faults;
    HRESULT result = ForwardingDevice::TestCooperativeLevel();
    if (faults.lostResult && ++cooperativeLevelCalls_ >= faults.lostFromCall)
        result = *faults.lostResult;
    return recording_->add({ CallKind::TestCooperativeLevel, result });
}

STDMETHODIMP_(UINT) RecordingDevice::GetAvailableTextureMem()
{
    const auto& chosen = recording_->faults.availableTextureMem;
    return chosen ? *chosen : ForwardingDevice::GetAvailableTextureMem();
}

STDMETHODIMP RecordingDevice::EvictManagedResources()
{
    return recording_->add({ CallKind::EvictManagedResources, ForwardingDevice::EvictManagedResources() });
}

STDMETHODIMP RecordingDevice::GetDirect3D(IDirect3D9** direct3D)
{
    if (!direct3D_ || !direct3D)
        return ForwardingDevice::GetDirect3D(direct3D);
    direct3D_->AddRef();
    *direct3D = direct3D_;
    return D3D_OK;
}

STDMETHODIMP RecordingDevice::GetDeviceCaps(D3DCAPS9* caps)
{
    const HRESULT result = ForwardingDevice::GetDeviceCaps(caps);
    if (SUCCEEDED(result))
        overrideCaps(recording_->faults, *caps);
    return result;
}

STDMETHODIMP RecordingDevice::Reset(D3DPRESENT_PARAMETERS* presentationParameters)
{
    RecordedCall call { CallKind::Reset };
    if (presentationParameters)
        call.presentParameters = *presentationParameters;
    call.result = ForwardingDevice::Reset(presentationParameters);
    return recording_->add(call);
}

namespace {

// The back buffer's pixels, copied through a system-memory surface.
PresentedFrame readBackBuffer(IDirect3DDevice9* device)
{
    PresentedFrame frame;
    IDirect3DSurface9* backBuffer = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)))
        return frame;
    D3DSURFACE_DESC description {};
    backBuffer->GetDesc(&description);
    IDirect3DSurface9* copy = nullptr;
    if (SUCCEEDED(device->CreateOffscreenPlainSurface(
            description.Width, description.Height, description.Format, D3DPOOL_SYSTEMMEM, &copy, nullptr))) {
        D3DLOCKED_RECT locked {};
        if (SUCCEEDED(device->GetRenderTargetData(backBuffer, copy))
            && SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            frame.width = description.Width;
            frame.height = description.Height;
            frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);
            for (UINT y = 0; y < frame.height; ++y)
                std::memcpy(&frame.pixels[static_cast<std::size_t>(y) * frame.width],
                    static_cast<const BYTE*>(locked.pBits) + static_cast<std::size_t>(y) * locked.Pitch,
                    frame.width * sizeof(DWORD));
            copy->UnlockRect();
        }
        copy->Release();
    }
    backBuffer->Release();
    return frame;
}

} // namespace

STDMETHODIMP RecordingDevice::Present(
    const RECT* srcRect, const RECT* dstRect, HWND dstWindowOverride, const RGNDATA* dirtyRegion)
{
    if (recording_->keepFrames)
        recording_->frames.push_back(readBackBuffer(real_));
    return recording_->add(
        { CallKind::Present, ForwardingDevice::Present(srcRect, dstRect, dstWindowOverride, dirtyRegion) });
}

STDMETHODIMP RecordingDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
    D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* sharedHandle)
{
    RecordedCall call { CallKind::CreateTexture, D3D_OK, levels, static_cast<DWORD>(format), usage, width, height };
    call.pool = pool;
    call.result = ForwardingDevice::CreateTexture(width, height, levels, usage, format, pool, texture, sharedHandle);
    if (SUCCEEDED(call.result) && texture)
        call.object = *texture;
    return recording_->add(call);
}

STDMETHODIMP RecordingDevice::CreateVertexDeclaration(
    const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** declaration)
{
    Faults& faults = recording_->faults;
    RecordedCall call { CallKind::CreateVertexDeclaration };
    if (faults.declarationsBeforeFailures > 0)
        --faults.declarationsBeforeFailures;
    else if (takeFailure(faults.declarationFailures)) {
        if (declaration)
            *declaration = nullptr;
        call.result = faults.declarationResult;
        return recording_->add(call);
    }
    call.result = ForwardingDevice::CreateVertexDeclaration(elements, declaration);
    if (SUCCEEDED(call.result) && declaration)
        call.object = *declaration;
    return recording_->add(call);
}

STDMETHODIMP RecordingDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
    IDirect3DVertexBuffer9** vertexBuffer, HANDLE* sharedHandle)
{
    const HRESULT result
        = ForwardingDevice::CreateVertexBuffer(length, usage, fvf, pool, vertexBuffer, sharedHandle);
    if (SUCCEEDED(result)) {
        IDirect3DVertexBuffer9* real = *vertexBuffer;
        auto* wrapper = new RecordingVertexBuffer(real, this);
        real->Release();
        buffers_.push_back(wrapper);
        *vertexBuffer = wrapper;
    }
    return result;
}

STDMETHODIMP RecordingDevice::BeginScene()
{
    return recording_->add({ CallKind::BeginScene, ForwardingDevice::BeginScene() });
}

STDMETHODIMP RecordingDevice::EndScene()
{
    return recording_->add({ CallKind::EndScene, ForwardingDevice::EndScene() });
}

STDMETHODIMP RecordingDevice::Clear(
    DWORD rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil)
{
    RecordedCall call { CallKind::Clear, ForwardingDevice::Clear(rectCount, rects, flags, color, z, stencil),
        0, flags, color };
    call.z = z;
    return recording_->add(call);
}

STDMETHODIMP RecordingDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    RecordedCall call { CallKind::SetTransform, ForwardingDevice::SetTransform(state, matrix), 0,
        static_cast<DWORD>(state) };
    if (matrix)
        call.matrix = *matrix;
    return recording_->add(call);
}

STDMETHODIMP RecordingDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    Faults& faults = recording_->faults;
    const HRESULT result = state == faults.failingRenderState && takeFailure(faults.renderStateFailures)
        ? faults.renderStateResult
        : ForwardingDevice::SetRenderState(state, value);
    return recording_->add({ CallKind::SetRenderState, result, 0, static_cast<DWORD>(state), value });
}

STDMETHODIMP RecordingDevice::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture)
{
    return recording_->add(
        naming({ CallKind::SetTexture, ForwardingDevice::SetTexture(stage, texture), stage }, texture));
}

STDMETHODIMP RecordingDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    return recording_->add({ CallKind::SetTextureStageState,
        ForwardingDevice::SetTextureStageState(stage, type, value), stage, static_cast<DWORD>(type), value });
}

STDMETHODIMP RecordingDevice::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
    return recording_->add({ CallKind::SetSamplerState,
        ForwardingDevice::SetSamplerState(sampler, type, value), sampler, static_cast<DWORD>(type), value });
}

DrawSnapshot RecordingDevice::snapshot(std::vector<unsigned char> vertices) const
{
    DrawSnapshot taken;
    taken.vertices = std::move(vertices);
    real_->GetTransform(D3DTS_WORLD, &taken.world);
    real_->GetTransform(D3DTS_VIEW, &taken.view);
    real_->GetTransform(D3DTS_PROJECTION, &taken.projection);
    IDirect3DBaseTexture9* texture = nullptr;
    if (SUCCEEDED(real_->GetTexture(0, &texture)) && texture) {
        taken.texture0 = texture;
        texture->Release();
    }
    return taken;
}

// Read back from the real buffer behind stream 0, past any injected fault.
std::vector<unsigned char> RecordingDevice::streamZeroVertices(UINT firstVertex, UINT vertexCount) const
{
    std::vector<unsigned char> bytes;
    IDirect3DVertexBuffer9* buffer = nullptr;
    UINT offset = 0;
    UINT stride = 0;
    if (FAILED(real_->GetStreamSource(0, &buffer, &offset, &stride)) || !buffer)
        return bytes;
    const UINT size = vertexCount * stride;
    void* data = nullptr;
    if (size && SUCCEEDED(buffer->Lock(offset + firstVertex * stride, size, &data, D3DLOCK_READONLY))) {
        const auto* begin = static_cast<const unsigned char*>(data);
        bytes.assign(begin, begin + size);
        buffer->Unlock();
    }
    buffer->Release();
    return bytes;
}

STDMETHODIMP RecordingDevice::DrawPrimitive(
    D3DPRIMITIVETYPE primitiveType, UINT startVertex, UINT primitiveCount)
{
    RecordedCall call { CallKind::DrawPrimitive, D3D_OK, 0, static_cast<DWORD>(primitiveType), 0, startVertex,
        primitiveCount };
    call.snapshot = snapshot(streamZeroVertices(startVertex, verticesOf(primitiveType, primitiveCount)));
    call.result = ForwardingDevice::DrawPrimitive(primitiveType, startVertex, primitiveCount);
    return recording_->add(call);
}

STDMETHODIMP RecordingDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex,
    UINT minVertexIndex, UINT numVertices, UINT startIndex, UINT primCount)
{
    return recording_->add({ CallKind::DrawIndexedPrimitive,
        ForwardingDevice::DrawIndexedPrimitive(
            type, baseVertexIndex, minVertexIndex, numVertices, startIndex, primCount),
        0, static_cast<DWORD>(type), static_cast<DWORD>(baseVertexIndex), startIndex, primCount });
}

STDMETHODIMP RecordingDevice::DrawPrimitiveUP(
    D3DPRIMITIVETYPE primitiveType, UINT primitiveCount, const void* data, UINT stride)
{
    RecordedCall call { CallKind::DrawPrimitiveUP, D3D_OK, 0, static_cast<DWORD>(primitiveType), stride, 0,
        primitiveCount };
    const auto* begin = static_cast<const unsigned char*>(data);
    call.snapshot = snapshot(begin
            ? std::vector<unsigned char>(begin, begin + verticesOf(primitiveType, primitiveCount) * stride)
            : std::vector<unsigned char>());
    call.result = ForwardingDevice::DrawPrimitiveUP(primitiveType, primitiveCount, data, stride);
    return recording_->add(call);
}

STDMETHODIMP RecordingDevice::ProcessVertices(UINT srcStartIndex, UINT destIndex, UINT vertexCount,
    IDirect3DVertexBuffer9* destBuffer, IDirect3DVertexDeclaration9* vertexDecl, DWORD flags)
{
    return ForwardingDevice::ProcessVertices(
        srcStartIndex, destIndex, vertexCount, unwrap(destBuffer), vertexDecl, flags);
}

STDMETHODIMP RecordingDevice::SetFVF(DWORD fvf)
{
    return recording_->add({ CallKind::SetFVF, ForwardingDevice::SetFVF(fvf), 0, 0, fvf });
}

STDMETHODIMP RecordingDevice::SetVertexShader(IDirect3DVertexShader9* shader)
{
    return recording_->add(
        naming({ CallKind::SetVertexShader, ForwardingDevice::SetVertexShader(shader) }, shader));
}

STDMETHODIMP RecordingDevice::SetVertexShaderConstantF(UINT firstRegister, const float* data, UINT count)
{
    return recording_->add(
        holding({ CallKind::SetVertexShaderConstantF,
                    ForwardingDevice::SetVertexShaderConstantF(firstRegister, data, count), firstRegister },
            data, count));
}

IDirect3DVertexBuffer9* RecordingDevice::unwrap(IDirect3DVertexBuffer9* buffer) const
{
    for (RecordingVertexBuffer* wrapper : buffers_)
        if (wrapper == buffer)
            return wrapper->real();
    return buffer;
}

STDMETHODIMP RecordingDevice::SetStreamSource(
    UINT streamNumber, IDirect3DVertexBuffer9* streamData, UINT offsetInBytes, UINT stride)
{
    return recording_->add(
        naming({ CallKind::SetStreamSource,
                   ForwardingDevice::SetStreamSource(streamNumber, unwrap(streamData), offsetInBytes, stride),
                   streamNumber, 0, stride, offsetInBytes },
            streamData));
}

// Hands back our wrapper where the real device holds the buffer behind it.
STDMETHODIMP RecordingDevice::GetStreamSource(
    UINT streamNumber, IDirect3DVertexBuffer9** streamData, UINT* offsetInBytes, UINT* stride)
{
    const HRESULT result = ForwardingDevice::GetStreamSource(streamNumber, streamData, offsetInBytes, stride);
    if (FAILED(result) || !*streamData)
        return result;
    for (RecordingVertexBuffer* wrapper : buffers_)
        if (wrapper->real() == *streamData) {
            wrapper->AddRef();
            (*streamData)->Release();
            *streamData = wrapper;
        }
    return result;
}

STDMETHODIMP RecordingDevice::SetPixelShader(IDirect3DPixelShader9* shader)
{
    return recording_->add(
        naming({ CallKind::SetPixelShader, ForwardingDevice::SetPixelShader(shader) }, shader));
}

STDMETHODIMP RecordingDevice::SetPixelShaderConstantF(UINT firstRegister, const float* data, UINT count)
{
    return recording_->add(
        holding({ CallKind::SetPixelShaderConstantF,
                    ForwardingDevice::SetPixelShaderConstantF(firstRegister, data, count), firstRegister },
            data, count));
}
