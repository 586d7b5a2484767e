// The renderer's Direct3D device: the program-wide objects of a full-screen run
// and the messages for why it could not be set up.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

extern IDirect3D9* direct3D;
extern IDirect3DDevice9* device;
// Places the screen quads; lives until the process ends.
extern ID3DXMatrixStack* matrixStack;

// The text shown for a failed device setup's `errorCode`; null when the failing
// step has already shown its own message.
const char* deviceErrorMessage(int code);
