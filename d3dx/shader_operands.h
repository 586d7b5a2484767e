// Operands of shader assembly: registers with their swizzles, write masks and
// negation, checked against the register files of the profile and encoded as
// parameter tokens.
#pragma once

#include "d3dx/shader_profile.h"

#include <cstdint>
#include <string>

namespace d3dx {

enum class RegisterRole {
    source,       // read by an instruction
    destination,  // written by an instruction
    declared,     // named by dcl
    defined,      // named by def
    sampler,      // the sampler of texld
};

enum RegisterType : uint32_t {
    registerTemp = 0,
    registerInput = 1,
    registerConst = 2,
    registerTexture = 3,
    registerRastOut = 4,
    registerAttrOut = 5,
    registerTexCoordOut = 6,
    registerColorOut = 8,
    registerSampler = 10,
};

struct Operand {
    RegisterType type;
    uint32_t index;
    uint32_t token;  // the complete parameter token
};

// Each returns an empty string on success, else the reason for the error.
// Sources: [-]register[.swizzle]; destinations and declarations: register[.mask].
// `resultModifier` goes into a destination's modifier bits (saturate, partial
// precision).
std::string parseSource(const std::string& text, ShaderProfile profile, RegisterRole role,
                        Operand& operand);
std::string parseDestination(const std::string& text, ShaderProfile profile, RegisterRole role,
                             uint32_t resultModifier, Operand& operand);

constexpr uint32_t modifierSaturate = 0x00100000;
constexpr uint32_t modifierPartialPrecision = 0x00200000;

} // namespace d3dx
