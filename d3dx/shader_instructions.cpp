#include "d3dx/shader_instructions.h"

namespace d3dx {
namespace {

const ShaderInstruction instructions[] = {
    // name     opcode sources  vs_1_1 ps_2_0
    {"mov", 0x01, 1, true, true},
    {"add", 0x02, 2, true, true},
    {"sub", 0x03, 2, true, true},
    {"mad", 0x04, 3, true, true},
    {"mul", 0x05, 2, true, true},
    {"rcp", 0x06, 1, true, true},
    {"rsq", 0x07, 1, true, true},
    {"dp3", 0x08, 2, true, true},
    {"dp4", 0x09, 2, true, true},
    {"min", 0x0A, 2, true, true},
    {"max", 0x0B, 2, true, true},
    {"slt", 0x0C, 2, true, false},
    {"sge", 0x0D, 2, true, false},
    {"exp", 0x0E, 1, true, true},
    {"log", 0x0F, 1, true, true},
    {"lit", 0x10, 1, true, false},
    {"lrp", 0x12, 3, false, true},
    {"frc", 0x13, 1, true, true},
    {"pow", 0x20, 2, false, true},
    {"abs", 0x23, 1, false, true},
    {"nrm", 0x24, 1, false, true},
    {"texld", opcodeTexld, 2, false, true},
    {"expp", 0x4E, 1, true, false},
    {"logp", 0x4F, 1, true, false},
    {"cmp", 0x58, 3, false, true},
};

} // namespace

const ShaderInstruction* findInstruction(const std::string& name)
{
    for (const ShaderInstruction& instruction : instructions)
        if (name == instruction.name)
            return &instruction;
    return nullptr;
}

bool availableIn(const ShaderInstruction& instruction, ShaderProfile profile)
{
    return profile == ShaderProfile::vs_1_1 ? instruction.inVertexShader
                                            : instruction.inPixelShader;
}

} // namespace d3dx
