// The program-wide Direct3D objects of a full-screen run.
#include "host/device/device.h"

IDirect3D9* direct3D = nullptr;
IDirect3DDevice9* device = nullptr;
ID3DXMatrixStack* matrixStack = nullptr;
