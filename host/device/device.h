// The renderer's Direct3D device: the program-wide objects of a full-screen run.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

extern IDirect3D9* direct3D;
extern IDirect3DDevice9* device;
// Places the screen quads; lives until the process ends.
extern ID3DXMatrixStack* matrixStack;
