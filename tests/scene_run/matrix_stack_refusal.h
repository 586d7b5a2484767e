// D3DX's matrix stack in this test program, routed through here with the
// linker's --wrap: a test may have its creation fail, as when memory runs out.
#pragma once

extern bool refuseMatrixStack;
