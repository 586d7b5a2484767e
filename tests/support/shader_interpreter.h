// A reference interpreter for vs_1_1 and ps_2_0 bytecode, so that shader
// programs can be checked on the CPU against the formulas they implement.
//
// It runs the instructions our assembler writes (dcl, def, mov, add, sub, mul,
// mad, dp3, dp4, rcp, rsq, min, max, slt, sge, exp, log, expp, logp, lit, frc,
// lrp, pow, nrm, abs, cmp, texld) with the documented Direct3D 9 semantics:
// source swizzles and negation, write masks, saturation; scalar instructions
// (rcp, rsq, exp, log, expp, logp, pow) read the w of their swizzled source,
// so a replicate swizzle (.x, .y, ...) picks the component. Everything is
// computed in 32-bit floats; partial precision is not modelled.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using ShaderVector = std::array<float, 4>;

struct ShaderRegisters {
    ShaderVector c[256] = {};  // constants; def overrides them while the program runs
    ShaderVector v[16] = {};   // vertex inputs, or the pixel shader's colour inputs
    ShaderVector t[8] = {};    // pixel shader texture coordinates
    ShaderVector r[12] = {};   // temporaries
    ShaderVector oPos = {};
    ShaderVector oD[2] = {};
    ShaderVector oT[8] = {};
    ShaderVector oC[4] = {};
};

// What texld returns for a sampler and texture coordinates.
using ShaderSampler = std::function<ShaderVector(int sampler, const ShaderVector& coordinates)>;

// Runs the program once. False, with the reason in `error`, for bytecode it does
// not understand; the registers then hold whatever was computed up to there.
bool runShader(const std::vector<uint32_t>& code, ShaderRegisters& registers,
               const ShaderSampler& sampler, std::string* error = nullptr);
