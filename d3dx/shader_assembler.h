// Direct3D 9 shader assembly, vs_1_1 and ps_2_0, to shader bytecode.
//
// A program starts with its version line ("vs_1_1" or "ps_2_0"), then one
// instruction per line: first the declarations and definitions, dcl_<usage>
// (vertex inputs, usage index 0 to 15), dcl (pixel inputs), dcl_2d / dcl_cube /
// dcl_volume (samplers, without a write mask) and def (a whole constant register
// and four plain decimal numbers that fit in a float), then the instructions of
// shader_instructions.cpp with their _sat and _pp modifiers. Comments start with
// "//" or ";". Anything else, a stray comma or underscore among it, is an error
// with its line.
//
// The bytecode keeps the order of the text. The reference assembler (Wine's
// D3DXAssembleShader) writes input declarations, then sampler declarations, then
// definitions, then the instructions; both orders are valid bytecode, and for a
// text already in that order the two are the same, token for token.
#pragma once

#include "d3dx/shader_profile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace d3dx {

struct AssembledShader {
    ShaderProfile profile = ShaderProfile::vs_1_1;
    int versionLine = 0;  // where the version was named
    std::vector<uint32_t> code;
};

// Lines are numbered from `firstLine` in messages. On failure `errors` holds
// one line per problem, "line N: reason", and the result is false.
bool assembleShader(const std::string& text, int firstLine, AssembledShader& shader,
                    std::string& errors);

} // namespace d3dx
