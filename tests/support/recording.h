// What the recording proxies of Direct3D 9 saw, in call order, and the faults
// they are told to inject. One Recording is shared by a Direct3D proxy, the
// devices it creates and their vertex buffers, and outlives them all, so a
// test can read it after the code under test has released everything.
#pragma once

#include <d3d9.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

enum class CallKind {
    SetRenderState,
    SetSamplerState,
    SetTextureStageState,
    SetTexture,
    SetTransform,
    SetFVF,
    SetStreamSource,
    SetVertexShader,
    SetPixelShader,
    SetVertexShaderConstantF,
    SetPixelShaderConstantF,
    Clear,
    BeginScene,
    EndScene,
    Present,
    Reset,
    EvictManagedResources,
    TestCooperativeLevel,
    DrawPrimitive,
    DrawIndexedPrimitive,
    DrawPrimitiveUP,
    Direct3DCreate9,
    CreateDevice,
    CheckDeviceMultiSampleType,
    CreateTexture,
    CreateVertexDeclaration,
    Released, // the last reference of a proxy went
};

// What a draw took from the device: the bytes of the drawn vertices of
// stream 0 (or of the caller's array for DrawPrimitiveUP), the transforms and
// the texture of stage 0 (its identity only; it may be gone by now).
struct DrawSnapshot {
    std::vector<unsigned char> vertices;
    D3DMATRIX world {};
    D3DMATRIX view {};
    D3DMATRIX projection {};
    const IDirect3DBaseTexture9* texture0 = nullptr;

    template <typename Vertex> std::vector<Vertex> verticesAs() const
    {
        std::vector<Vertex> typed(vertices.size() / sizeof(Vertex));
        std::memcpy(typed.data(), vertices.data(), typed.size() * sizeof(Vertex));
        return typed;
    }
};

// One call. Which fields a kind fills:
//   SetRenderState                         type = state, value, result
//   SetSamplerState, SetTextureStageState  index = sampler or stage, type, value, result
//   SetTexture                             index = stage, object = texture
//   SetTransform                           type = transform state, matrix
//   SetFVF                                 value = FVF
//   SetStreamSource                        index = stream, object = buffer, start = offset, value = stride
//   SetVertexShader, SetPixelShader        object = shader
//   Set...ShaderConstantF                  index = first register, floats (four per register)
//   Clear                                  type = flags, value = colour, z
//   BeginScene, EndScene, Present, EvictManagedResources, TestCooperativeLevel: result
//   Reset                                  presentParameters, result
//   DrawPrimitive                          type = primitive type, start = first vertex, count = primitives,
//                                          snapshot
//   DrawIndexedPrimitive                   type, value = base vertex index, start = first index, count
//   DrawPrimitiveUP                        type, value = stride, count, snapshot
//   Direct3DCreate9                        value = SDK version, object = the proxy or null
//   CreateDevice                           index = adapter, type = device type, value = behaviour flags,
//                                          presentParameters, object = the device proxy, result
//   CheckDeviceMultiSampleType             index = adapter, type = multisample type, value = surface format,
//                                          windowed, result
//   CreateTexture                          start = width, count = height, index = levels, value = usage,
//                                          type = format, pool, object = the texture or null, result
//   CreateVertexDeclaration                object = the declaration or null, result
//   Released                               object = the proxy, count = references the real object still has
// The `object` pointers identify; they are not references.
struct RecordedCall {
    RecordedCall(CallKind kind, HRESULT result = D3D_OK, DWORD index = 0, DWORD type = 0, DWORD value = 0,
        UINT start = 0, UINT count = 0)
        : kind(kind)
        , result(result)
        , index(index)
        , type(type)
        , value(value)
        , start(start)
        , count(count)
    {
    }

    CallKind kind;
    HRESULT result;
    DWORD index;
    DWORD type;
    DWORD value;
    UINT start;
    UINT count;
    bool windowed = false;
    D3DPOOL pool = D3DPOOL_DEFAULT;
    float z = 0.0f;
    const void* object = nullptr;
    D3DMATRIX matrix {};
    std::vector<float> floats;
    D3DPRESENT_PARAMETERS presentParameters {};
    std::optional<DrawSnapshot> snapshot;
};

// Faults the proxies inject. Counts of failures take `always` for no end.
struct Faults {
    static constexpr int always = -1;

    // Direct3DCreate9 answers null.
    bool noDirect3D = false;
    // CreateDevice fails with D3DERR_NOTAVAILABLE when its behaviour flags hold
    // all these bits (0: every creation fails).
    std::optional<DWORD> refusedBehaviour;
    // CheckDeviceMultiSampleType answers D3D_OK for these types and
    // D3DERR_NOTAVAILABLE for all others.
    std::optional<std::vector<D3DMULTISAMPLE_TYPE>> multiSampleTypes;
    // What GetDeviceCaps reports, of the Direct3D object and of the device.
    std::optional<DWORD> maxAnisotropy;
    std::optional<DWORD> pixelShaderVersion;
    std::optional<DWORD> maxTextureWidth;
    std::optional<UINT> availableTextureMem;
    // TestCooperativeLevel answers this from its lostFromCall-th call on (counting from 1).
    std::optional<HRESULT> lostResult;
    unsigned lostFromCall = 1;
    // SetRenderState of this state answers renderStateResult without reaching
    // the device, for the next renderStateFailures calls of it.
    D3DRENDERSTATETYPE failingRenderState = D3DRS_ZENABLE;
    HRESULT renderStateResult = D3DERR_INVALIDCALL;
    int renderStateFailures = 0;
    // Lock of a vertex buffer the device created answers lockResult, for the next lockFailures calls
    // once locksBeforeFailures more locks have gone through.
    HRESULT lockResult = D3DERR_INVALIDCALL;
    int lockFailures = 0;
    int locksBeforeFailures = 0;
    // CreateVertexDeclaration answers declarationResult, creating nothing, for
    // the next declarationFailures calls once declarationsBeforeFailures more
    // have gone through.
    HRESULT declarationResult = E_OUTOFMEMORY;
    int declarationFailures = 0;
    int declarationsBeforeFailures = 0;
};

// What a frame showed: the back buffer as 32-bit BGRX, read just before it was presented.
struct PresentedFrame {
    UINT width = 0;
    UINT height = 0;
    std::vector<DWORD> pixels;

    DWORD at(UINT x, UINT y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct Recording {
    static constexpr std::size_t none = SIZE_MAX;

    std::vector<RecordedCall> calls;
    Faults faults;
    // When set, every Present first keeps the back buffer in `frames`.
    bool keepFrames = false;
    std::vector<PresentedFrame> frames;

    // Appends a call; answers its result, for the proxy to return.
    HRESULT add(RecordedCall call);
    std::vector<std::size_t> indicesOf(CallKind kind) const;
    // The index of the first call of `kind` at or after `from`, or `none`.
    std::size_t next(CallKind kind, std::size_t from = 0) const;
    // The value a state had when call `index` was made: the last one set with
    // success before it. Empty when none was set, or a Reset came since.
    std::optional<DWORD> renderStateAt(D3DRENDERSTATETYPE state, std::size_t index) const;
    std::optional<DWORD> samplerStateAt(DWORD sampler, D3DSAMPLERSTATETYPE type, std::size_t index) const;
    std::optional<DWORD> textureStageStateAt(
        DWORD stage, D3DTEXTURESTAGESTATETYPE type, std::size_t index) const;
    // The object (texture of stage `index`, or program) the last SetTexture,
    // SetVertexShader or SetPixelShader before call `before` set; null when none.
    const void* objectAt(CallKind kind, DWORD index, std::size_t before) const;
    void clear() { calls.clear(); }

private:
    std::optional<DWORD> stateAt(CallKind kind, DWORD index, DWORD type, std::size_t before) const;
};

// Puts the chosen capabilities into what a device or Direct3D object reported.
void overrideCaps(const Faults& faults, D3DCAPS9& caps);

// Takes one of a limited number of failures: true when the call is to fail.
bool takeFailure(int& failures);
