// Direct3D 9 shader assembly, vs_1_1 and ps_2_0, to shader bytecode.
//
// A program starts with its version line ("vs_1_1" or "ps_2_0"), then one
// instruction per line: dcl_<usage> (vertex inputs), dcl (pixel inputs),
// dcl_2d / dcl_cube / dcl_volume (samplers), def, and the instructions of
// shader_instructions.cpp with their _sat and _pp modifiers. Comments start
// with "//" or ";". The bytecode is what the reference assembler writes for the
// same text, token for token.
#pragma once

#include "shader_profile.h"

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
