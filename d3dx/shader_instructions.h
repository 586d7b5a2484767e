// The arithmetic and texture instructions the assembler knows, with their
// opcodes, operand counts and the profiles that have them.
#pragma once

#include "d3dx/shader_profile.h"

#include <cstdint>
#include <string>

namespace d3dx {

struct ShaderInstruction {
    const char* name;
    uint32_t opcode;
    int sources;
    bool inVertexShader;  // vs_1_1
    bool inPixelShader;   // ps_2_0
};

// Null for names outside the table.
const ShaderInstruction* findInstruction(const std::string& name);

bool availableIn(const ShaderInstruction& instruction, ShaderProfile profile);

constexpr uint32_t opcodeDcl = 0x1F;
constexpr uint32_t opcodeDef = 0x51;
constexpr uint32_t opcodeTexld = 0x42;
constexpr uint32_t endToken = 0x0000FFFF;

} // namespace d3dx
