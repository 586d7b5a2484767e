// Both programs need Direct3D 9 before their dialog or full-screen run.
#pragma once

// Loads d3d9.dll (`loadDirect3D`). When it cannot be loaded, offers the DirectX
// download page and ends the process; returns only when Direct3D is there.
void requireDirect3D();
