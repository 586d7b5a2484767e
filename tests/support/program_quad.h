// Shader programs drawn on a real device over one quad, for checking programs
// against what they should compute.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <vector>

// A 4 x 4 texture of one colour, in the managed pool; null when it cannot be made.
IDirect3DTexture9* solidTexture(IDirect3DDevice9* device, D3DCOLOR colour);

// Draws the four vertices of `quad` (`stride` bytes apart, laid out as
// `declaration` says) as a triangle strip with the two programs, over a target
// cleared to `background`, with culling and depth testing off, and answers the
// pixel at the centre of the target. Constants, textures, samplers and blending
// are the caller's. A program that the device refuses fails the test and
// answers 0xDEADBEEF.
DWORD drawProgramQuad(IDirect3DDevice9* device, IDirect3DVertexDeclaration9* declaration,
                      const std::vector<uint32_t>& vertexCode, const std::vector<uint32_t>& pixelCode,
                      const void* quad, UINT stride, D3DCOLOR background);
