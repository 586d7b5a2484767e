// A Direct3D 9 device that passes every call on to a real one. Its last
// Release deletes it, and deleting it releases the real device. Proxies derive
// from it and override what they watch.
#pragma once

#include "tests/support/proxy_unknown.h"

#include <d3d9.h>

class ForwardingDevice : public ProxyUnknown<IDirect3DDevice9> {
public:
    // Takes a reference of its own on `real`; starts with one reference for the caller.
    explicit ForwardingDevice(IDirect3DDevice9* real)
        : real_(real)
    {
        real_->AddRef();
    }
    ~ForwardingDevice() override
    {
        if (real_)
            real_->Release();
    }

    IDirect3DDevice9* real() const { return real_; }

    STDMETHODIMP TestCooperativeLevel() override { return real_->TestCooperativeLevel(); }
    STDMETHODIMP_(UINT) GetAvailableTextureMem() override { return real_->GetAvailableTextureMem(); }
    STDMETHODIMP EvictManagedResources() override { return real_->EvictManagedResources(); }
    STDMETHODIMP GetDirect3D(IDirect3D9** direct3D) override { return real_->GetDirect3D(direct3D); }
    STDMETHODIMP GetDeviceCaps(D3DCAPS9* caps) override { return real_->GetDeviceCaps(caps); }
    STDMETHODIMP GetDisplayMode(UINT swapChainIndex, D3DDISPLAYMODE* mode) override
        { return real_->GetDisplayMode(swapChainIndex, mode); }
    STDMETHODIMP GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) override
        { return real_->GetCreationParameters(parameters); }
    STDMETHODIMP SetCursorProperties(UINT xHotSpot, UINT yHotSpot, IDirect3DSurface9* cursorBitmap) override
        { return real_->SetCursorProperties(xHotSpot, yHotSpot, cursorBitmap); }
    STDMETHODIMP_(void) SetCursorPosition(int x, int y, DWORD flags) override
        { real_->SetCursorPosition(x, y, flags); }
    STDMETHODIMP_(WINBOOL) ShowCursor(WINBOOL show) override { return real_->ShowCursor(show); }
    STDMETHODIMP CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* presentationParameters,
                                           IDirect3DSwapChain9** swapChain) override
        { return real_->CreateAdditionalSwapChain(presentationParameters, swapChain); }
    STDMETHODIMP GetSwapChain(UINT swapChainIndex, IDirect3DSwapChain9** swapChain) override
        { return real_->GetSwapChain(swapChainIndex, swapChain); }
    STDMETHODIMP_(UINT) GetNumberOfSwapChains() override { return real_->GetNumberOfSwapChains(); }
    STDMETHODIMP Reset(D3DPRESENT_PARAMETERS* presentationParameters) override
        { return real_->Reset(presentationParameters); }
    STDMETHODIMP Present(const RECT* srcRect, const RECT* dstRect, HWND dstWindowOverride,
                         const RGNDATA* dirtyRegion) override
        { return real_->Present(srcRect, dstRect, dstWindowOverride, dirtyRegion); }
    STDMETHODIMP GetBackBuffer(UINT swapChainIndex, UINT backBufferIndex, D3DBACKBUFFER_TYPE type,
                               IDirect3DSurface9** backBuffer) override
        { return real_->GetBackBuffer(swapChainIndex, backBufferIndex, type, backBuffer); }
    STDMETHODIMP GetRasterStatus(UINT swapChainIndex, D3DRASTER_STATUS* rasterStatus) override
        { return real_->GetRasterStatus(swapChainIndex, rasterStatus); }
    STDMETHODIMP SetDialogBoxMode(WINBOOL enableDialogs) override
        { return real_->SetDialogBoxMode(enableDialogs); }
    STDMETHODIMP_(void) SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp) override
        { real_->SetGammaRamp(swapChain, flags, ramp); }
    STDMETHODIMP_(void) GetGammaRamp(UINT swapChainIndex, D3DGAMMARAMP* ramp) override
        { real_->GetGammaRamp(swapChainIndex, ramp); }
    STDMETHODIMP CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                               D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* sharedHandle) override
        { return real_->CreateTexture(width, height, levels, usage, format, pool, texture, sharedHandle); }
    STDMETHODIMP CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                                     D3DFORMAT format, D3DPOOL pool, IDirect3DVolumeTexture9** volumeTexture,
                                     HANDLE* sharedHandle) override
    {
        return real_->CreateVolumeTexture(width, height, depth, levels, usage, format, pool, volumeTexture, sharedHandle);
    }
    STDMETHODIMP CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                   IDirect3DCubeTexture9** cubeTexture, HANDLE* sharedHandle) override
    {
        return real_->CreateCubeTexture(edgeLength, levels, usage, format, pool, cubeTexture, sharedHandle);
    }
    STDMETHODIMP CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                    IDirect3DVertexBuffer9** vertexBuffer, HANDLE* sharedHandle) override
        { return real_->CreateVertexBuffer(length, usage, fvf, pool, vertexBuffer, sharedHandle); }
    STDMETHODIMP CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                   IDirect3DIndexBuffer9** indexBuffer, HANDLE* sharedHandle) override
        { return real_->CreateIndexBuffer(length, usage, format, pool, indexBuffer, sharedHandle); }
    STDMETHODIMP CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                                    D3DMULTISAMPLE_TYPE multiSample, DWORD multisampleQuality,
                                    WINBOOL lockable, IDirect3DSurface9** surface,
                                    HANDLE* sharedHandle) override
    {
        return real_->CreateRenderTarget(width, height, format, multiSample, multisampleQuality, lockable, surface, sharedHandle);
    }
    STDMETHODIMP CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                           D3DMULTISAMPLE_TYPE multiSample, DWORD multisampleQuality,
                                           WINBOOL discard, IDirect3DSurface9** surface,
                                           HANDLE* sharedHandle) override
    {
        return real_->CreateDepthStencilSurface(width, height, format, multiSample, multisampleQuality, discard, surface, sharedHandle);
    }
    STDMETHODIMP UpdateSurface(IDirect3DSurface9* srcSurface, const RECT* srcRect,
                               IDirect3DSurface9* dstSurface, const POINT* dstPoint) override
        { return real_->UpdateSurface(srcSurface, srcRect, dstSurface, dstPoint); }
    STDMETHODIMP UpdateTexture(IDirect3DBaseTexture9* sourceTexture,
                               IDirect3DBaseTexture9* destinationTexture) override
        { return real_->UpdateTexture(sourceTexture, destinationTexture); }
    STDMETHODIMP GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* destSurface) override
        { return real_->GetRenderTargetData(renderTarget, destSurface); }
    STDMETHODIMP GetFrontBufferData(UINT swapChainIndex, IDirect3DSurface9* destSurface) override
        { return real_->GetFrontBufferData(swapChainIndex, destSurface); }
    STDMETHODIMP StretchRect(IDirect3DSurface9* srcSurface, const RECT* srcRect,
                             IDirect3DSurface9* dstSurface, const RECT* dstRect,
                             D3DTEXTUREFILTERTYPE filter) override
        { return real_->StretchRect(srcSurface, srcRect, dstSurface, dstRect, filter); }
    STDMETHODIMP ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) override
        { return real_->ColorFill(surface, rect, color); }
    STDMETHODIMP CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                             IDirect3DSurface9** surface, HANDLE* sharedHandle) override
        { return real_->CreateOffscreenPlainSurface(width, height, format, pool, surface, sharedHandle); }
    STDMETHODIMP SetRenderTarget(DWORD renderTargetIndex, IDirect3DSurface9* renderTarget) override
        { return real_->SetRenderTarget(renderTargetIndex, renderTarget); }
    STDMETHODIMP GetRenderTarget(DWORD renderTargetIndex, IDirect3DSurface9** renderTarget) override
        { return real_->GetRenderTarget(renderTargetIndex, renderTarget); }
    STDMETHODIMP SetDepthStencilSurface(IDirect3DSurface9* newZStencil) override
        { return real_->SetDepthStencilSurface(newZStencil); }
    STDMETHODIMP GetDepthStencilSurface(IDirect3DSurface9** zStencilSurface) override
        { return real_->GetDepthStencilSurface(zStencilSurface); }
    STDMETHODIMP BeginScene() override { return real_->BeginScene(); }
    STDMETHODIMP EndScene() override { return real_->EndScene(); }
    STDMETHODIMP Clear(DWORD rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                       DWORD stencil) override
        { return real_->Clear(rectCount, rects, flags, color, z, stencil); }
    STDMETHODIMP SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override
        { return real_->SetTransform(state, matrix); }
    STDMETHODIMP GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override
        { return real_->GetTransform(state, matrix); }
    STDMETHODIMP MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override
        { return real_->MultiplyTransform(state, matrix); }
    STDMETHODIMP SetViewport(const D3DVIEWPORT9* viewport) override { return real_->SetViewport(viewport); }
    STDMETHODIMP GetViewport(D3DVIEWPORT9* viewport) override { return real_->GetViewport(viewport); }
    STDMETHODIMP SetMaterial(const D3DMATERIAL9* material) override { return real_->SetMaterial(material); }
    STDMETHODIMP GetMaterial(D3DMATERIAL9* material) override { return real_->GetMaterial(material); }
    STDMETHODIMP SetLight(DWORD index, const D3DLIGHT9* light) override
        { return real_->SetLight(index, light); }
    STDMETHODIMP GetLight(DWORD index, D3DLIGHT9* light) override { return real_->GetLight(index, light); }
    STDMETHODIMP LightEnable(DWORD index, WINBOOL enable) override
        { return real_->LightEnable(index, enable); }
    STDMETHODIMP GetLightEnable(DWORD index, WINBOOL* enable) override
        { return real_->GetLightEnable(index, enable); }
    STDMETHODIMP SetClipPlane(DWORD index, const float* plane) override
        { return real_->SetClipPlane(index, plane); }
    STDMETHODIMP GetClipPlane(DWORD index, float* plane) override
        { return real_->GetClipPlane(index, plane); }
    STDMETHODIMP SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override
        { return real_->SetRenderState(state, value); }
    STDMETHODIMP GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override
        { return real_->GetRenderState(state, value); }
    STDMETHODIMP CreateStateBlock(D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9** sB) override
        { return real_->CreateStateBlock(type, sB); }
    STDMETHODIMP BeginStateBlock() override { return real_->BeginStateBlock(); }
    STDMETHODIMP EndStateBlock(IDirect3DStateBlock9** sB) override { return real_->EndStateBlock(sB); }
    STDMETHODIMP SetClipStatus(const D3DCLIPSTATUS9* clipStatus) override
        { return real_->SetClipStatus(clipStatus); }
    STDMETHODIMP GetClipStatus(D3DCLIPSTATUS9* clipStatus) override
        { return real_->GetClipStatus(clipStatus); }
    STDMETHODIMP GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override
        { return real_->GetTexture(stage, texture); }
    STDMETHODIMP SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override
        { return real_->SetTexture(stage, texture); }
    STDMETHODIMP GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override
        { return real_->GetTextureStageState(stage, type, value); }
    STDMETHODIMP SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override
        { return real_->SetTextureStageState(stage, type, value); }
    STDMETHODIMP GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override
        { return real_->GetSamplerState(sampler, type, value); }
    STDMETHODIMP SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override
        { return real_->SetSamplerState(sampler, type, value); }
    STDMETHODIMP ValidateDevice(DWORD* numPasses) override { return real_->ValidateDevice(numPasses); }
    STDMETHODIMP SetPaletteEntries(UINT palette, const PALETTEENTRY* entries) override
        { return real_->SetPaletteEntries(palette, entries); }
    STDMETHODIMP GetPaletteEntries(UINT paletteNumber, PALETTEENTRY* entries) override
        { return real_->GetPaletteEntries(paletteNumber, entries); }
    STDMETHODIMP SetCurrentTexturePalette(UINT paletteNumber) override
        { return real_->SetCurrentTexturePalette(paletteNumber); }
    STDMETHODIMP GetCurrentTexturePalette(UINT* paletteNumber) override
        { return real_->GetCurrentTexturePalette(paletteNumber); }
    STDMETHODIMP SetScissorRect(const RECT* rect) override { return real_->SetScissorRect(rect); }
    STDMETHODIMP GetScissorRect(RECT* rect) override { return real_->GetScissorRect(rect); }
    STDMETHODIMP SetSoftwareVertexProcessing(WINBOOL software) override
        { return real_->SetSoftwareVertexProcessing(software); }
    STDMETHODIMP_(WINBOOL) GetSoftwareVertexProcessing() override
        { return real_->GetSoftwareVertexProcessing(); }
    STDMETHODIMP SetNPatchMode(float segments) override { return real_->SetNPatchMode(segments); }
    STDMETHODIMP_(float) GetNPatchMode() override { return real_->GetNPatchMode(); }
    STDMETHODIMP DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex, UINT primitiveCount) override
        { return real_->DrawPrimitive(primitiveType, startVertex, primitiveCount); }
    STDMETHODIMP DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex,
                                      UINT numVertices, UINT startIndex, UINT primCount) override
    {
        return real_->DrawIndexedPrimitive(type, baseVertexIndex, minVertexIndex, numVertices, startIndex, primCount);
    }
    STDMETHODIMP DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount, const void* data,
                                 UINT stride) override
        { return real_->DrawPrimitiveUP(primitiveType, primitiveCount, data, stride); }
    STDMETHODIMP DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT minVertexIndex, UINT vertexCount,
                                        UINT primitiveCount, const void* indexData, D3DFORMAT indexFormat,
                                        const void* data, UINT stride) override
    {
        return real_->DrawIndexedPrimitiveUP(primitiveType, minVertexIndex, vertexCount, primitiveCount, indexData, indexFormat, data, stride);
    }
    STDMETHODIMP ProcessVertices(UINT srcStartIndex, UINT destIndex, UINT vertexCount,
                                 IDirect3DVertexBuffer9* destBuffer, IDirect3DVertexDeclaration9* vertexDecl,
                                 DWORD flags) override
    {
        return real_->ProcessVertices(srcStartIndex, destIndex, vertexCount, destBuffer, vertexDecl, flags);
    }
    STDMETHODIMP CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                         IDirect3DVertexDeclaration9 ** declaration) override
        { return real_->CreateVertexDeclaration(elements, declaration); }
    STDMETHODIMP SetVertexDeclaration(IDirect3DVertexDeclaration9* decl) override
        { return real_->SetVertexDeclaration(decl); }
    STDMETHODIMP GetVertexDeclaration(IDirect3DVertexDeclaration9** decl) override
        { return real_->GetVertexDeclaration(decl); }
    STDMETHODIMP SetFVF(DWORD fvf) override { return real_->SetFVF(fvf); }
    STDMETHODIMP GetFVF(DWORD* fvf) override { return real_->GetFVF(fvf); }
    STDMETHODIMP CreateVertexShader(const DWORD* byteCode, IDirect3DVertexShader9 ** shader) override
        { return real_->CreateVertexShader(byteCode, shader); }
    STDMETHODIMP SetVertexShader(IDirect3DVertexShader9* shader) override
        { return real_->SetVertexShader(shader); }
    STDMETHODIMP GetVertexShader(IDirect3DVertexShader9** shader) override
        { return real_->GetVertexShader(shader); }
    STDMETHODIMP SetVertexShaderConstantF(UINT firstRegister, const float* data, UINT count) override
        { return real_->SetVertexShaderConstantF(firstRegister, data, count); }
    STDMETHODIMP GetVertexShaderConstantF(UINT startRegister, float* constantData,
                                          UINT vector4fCount) override
        { return real_->GetVertexShaderConstantF(startRegister, constantData, vector4fCount); }
    STDMETHODIMP SetVertexShaderConstantI(UINT firstRegister, const int* data, UINT count) override
        { return real_->SetVertexShaderConstantI(firstRegister, data, count); }
    STDMETHODIMP GetVertexShaderConstantI(UINT startRegister, int* constantData, UINT vector4iCount) override
        { return real_->GetVertexShaderConstantI(startRegister, constantData, vector4iCount); }
    STDMETHODIMP SetVertexShaderConstantB(UINT firstRegister, const WINBOOL* data, UINT count) override
        { return real_->SetVertexShaderConstantB(firstRegister, data, count); }
    STDMETHODIMP GetVertexShaderConstantB(UINT startRegister, WINBOOL* constantData, UINT boolCount) override
        { return real_->GetVertexShaderConstantB(startRegister, constantData, boolCount); }
    STDMETHODIMP SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer9* streamData, UINT offsetInBytes,
                                 UINT stride) override
        { return real_->SetStreamSource(streamNumber, streamData, offsetInBytes, stride); }
    STDMETHODIMP GetStreamSource(UINT streamNumber, IDirect3DVertexBuffer9** streamData, UINT* offsetInBytes,
                                 UINT* stride) override
        { return real_->GetStreamSource(streamNumber, streamData, offsetInBytes, stride); }
    STDMETHODIMP SetStreamSourceFreq(UINT streamNumber, UINT divider) override
        { return real_->SetStreamSourceFreq(streamNumber, divider); }
    STDMETHODIMP GetStreamSourceFreq(UINT streamNumber, UINT* divider) override
        { return real_->GetStreamSourceFreq(streamNumber, divider); }
    STDMETHODIMP SetIndices(IDirect3DIndexBuffer9* indexData) override
        { return real_->SetIndices(indexData); }
    STDMETHODIMP GetIndices(IDirect3DIndexBuffer9** indexData) override
        { return real_->GetIndices(indexData); }
    STDMETHODIMP CreatePixelShader(const DWORD* byteCode, IDirect3DPixelShader9 ** shader) override
        { return real_->CreatePixelShader(byteCode, shader); }
    STDMETHODIMP SetPixelShader(IDirect3DPixelShader9* shader) override
        { return real_->SetPixelShader(shader); }
    STDMETHODIMP GetPixelShader(IDirect3DPixelShader9** shader) override
        { return real_->GetPixelShader(shader); }
    STDMETHODIMP SetPixelShaderConstantF(UINT firstRegister, const float* data, UINT count) override
        { return real_->SetPixelShaderConstantF(firstRegister, data, count); }
    STDMETHODIMP GetPixelShaderConstantF(UINT startRegister, float* constantData, UINT vector4fCount) override
        { return real_->GetPixelShaderConstantF(startRegister, constantData, vector4fCount); }
    STDMETHODIMP SetPixelShaderConstantI(UINT firstRegister, const int* data, UINT count) override
        { return real_->SetPixelShaderConstantI(firstRegister, data, count); }
    STDMETHODIMP GetPixelShaderConstantI(UINT startRegister, int* constantData, UINT vector4iCount) override
        { return real_->GetPixelShaderConstantI(startRegister, constantData, vector4iCount); }
    STDMETHODIMP SetPixelShaderConstantB(UINT firstRegister, const WINBOOL* data, UINT count) override
        { return real_->SetPixelShaderConstantB(firstRegister, data, count); }
    STDMETHODIMP GetPixelShaderConstantB(UINT startRegister, WINBOOL* constantData, UINT boolCount) override
        { return real_->GetPixelShaderConstantB(startRegister, constantData, boolCount); }
    STDMETHODIMP DrawRectPatch(UINT handle, const float* segmentCount,
                               const D3DRECTPATCH_INFO* patchInfo) override
        { return real_->DrawRectPatch(handle, segmentCount, patchInfo); }
    STDMETHODIMP DrawTriPatch(UINT handle, const float* segmentCount,
                              const D3DTRIPATCH_INFO* patchInfo) override
        { return real_->DrawTriPatch(handle, segmentCount, patchInfo); }
    STDMETHODIMP DeletePatch(UINT handle) override { return real_->DeletePatch(handle); }
    STDMETHODIMP CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) override
        { return real_->CreateQuery(type, query); }

protected:
    // Null once a derived destructor has released it itself.
    IDirect3DDevice9* real_;
};
