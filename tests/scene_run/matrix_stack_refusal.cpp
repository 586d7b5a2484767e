#include "tests/scene_run/matrix_stack_refusal.h"

#include <d3dx9math.h>

bool refuseMatrixStack = false;

extern "C" {

HRESULT WINAPI __real_D3DXCreateMatrixStack(DWORD flags, ID3DXMatrixStack** stack);

HRESULT WINAPI __wrap_D3DXCreateMatrixStack(DWORD flags, ID3DXMatrixStack** stack)
{
    if (!refuseMatrixStack)
        return __real_D3DXCreateMatrixStack(flags, stack);
    *stack = nullptr;
    return E_OUTOFMEMORY;
}

} // extern "C"
