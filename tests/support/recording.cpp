#include "tests/support/recording.h"

HRESULT Recording::add(RecordedCall call)
{
    calls.push_back(std::move(call));
    return calls.back().result;
}

std::vector<std::size_t> Recording::indicesOf(CallKind kind) const
{
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].kind == kind)
            found.push_back(i);
    return found;
}

std::size_t Recording::next(CallKind kind, std::size_t from) const
{
    for (std::size_t i = from; i < calls.size(); ++i)
        if (calls[i].kind == kind)
            return i;
    return none;
}

std::optional<DWORD> Recording::renderStateAt(D3DRENDERSTATETYPE state, std::size_t index) const
{
    return stateAt(CallKind::SetRenderState, 0, state, index);
}

std::optional<DWORD> Recording::samplerStateAt(
    DWORD sampler, D3DSAMPLERSTATETYPE type, std::size_t index) const
{
    return stateAt(CallKind::SetSamplerState, sampler, type, index);
}

std::optional<DWORD> Recording::textureStageStateAt(
    DWORD stage, D3DTEXTURESTAGESTATETYPE type, std::size_t index) const
{
    return stateAt(CallKind::SetTextureStageState, stage, type, index);
}

const void* Recording::objectAt(CallKind kind, DWORD index, std::size_t before) const
{
    for (std::size_t i = before < calls.size() ? before : calls.size(); i-- > 0;) {
        if (calls[i].kind == kind && calls[i].index == index)
            return calls[i].object;
    }
    return nullptr;
}

// A successful Reset puts every state back to the device's default, which
// the recording does not know.
std::optional<DWORD> Recording::stateAt(CallKind kind, DWORD index, DWORD type, std::size_t before) const
{
    for (std::size_t i = before < calls.size() ? before : calls.size(); i-- > 0;) {
        const RecordedCall& call = calls[i];
        if (call.kind == CallKind::Reset && SUCCEEDED(call.result))
            return std::nullopt;
        if (call.kind == kind && call.index == index && call.type == type && SUCCEEDED(call.result))
            return call.value;
    }
    return std::nullopt;
}

bool takeFailure(int& failures)
{
    if (failures == 0)
        return false;
    if (failures != Faults::always)
        --failures;
    return true;
}

void overrideCaps(const Faults& faults, D3DCAPS9& caps)
{
    if (faults.maxAnisotropy)
        caps.MaxAnisotropy = *faults.maxAnisotropy;
    if (faults.pixelShaderVersion)
        caps.PixelShaderVersion = *faults.pixelShaderVersion;
    if (faults.maxTextureWidth)
        caps.MaxTextureWidth = *faults.maxTextureWidth;
}
