// ID3DXBuffer: a reference-counted block of bytes, how D3DX hands out code,
// messages, adjacency and materials.
#pragma once

#include <d3dx9.h>

#include <string>

namespace d3dx {

// A new buffer holding a copy of `size` bytes (zeroed when `data` is null), or null
// when memory runs out.
ID3DXBuffer* createBuffer(const void* data, DWORD size);

// A buffer holding `text` and its terminating zero, as message buffers do.
ID3DXBuffer* createTextBuffer(const std::string& text);

} // namespace d3dx
