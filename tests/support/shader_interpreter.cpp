#include "tests/support/shader_interpreter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

enum Opcode : uint32_t {
    opMov = 0x01, opAdd = 0x02, opSub = 0x03, opMad = 0x04, opMul = 0x05, opRcp = 0x06,
    opRsq = 0x07, opDp3 = 0x08, opDp4 = 0x09, opMin = 0x0A, opMax = 0x0B, opSlt = 0x0C,
    opSge = 0x0D, opExp = 0x0E, opLog = 0x0F, opLit = 0x10, opLrp = 0x12, opFrc = 0x13,
    opDcl = 0x1F, opPow = 0x20, opAbs = 0x23, opNrm = 0x24, opTexld = 0x42, opExpp = 0x4E,
    opLogp = 0x4F, opDef = 0x51, opCmp = 0x58,
};

// Parameters after the opcode token, for shader model 1 code, which does not
// store instruction lengths.
int parameterCount(uint32_t opcode)
{
    switch (opcode) {
    case opDcl: return 2;
    case opDef: return 5;
    case opMad: case opLrp: case opCmp: return 4;
    case opAdd: case opSub: case opMul: case opDp3: case opDp4: case opMin: case opMax:
    case opSlt: case opSge: case opPow: case opTexld: return 3;
    case opMov: case opRcp: case opRsq: case opExp: case opLog: case opLit: case opFrc:
    case opAbs: case opNrm: case opExpp: case opLogp: return 2;
    default: return -1;
    }
}

uint32_t registerType(uint32_t token) { return ((token >> 28) & 7) | ((token >> 8) & 0x18); }

class Machine {
public:
    Machine(ShaderRegisters& registers, const ShaderSampler& sampler, bool pixelShader)
        : registers_(registers), sampler_(sampler), pixelShader_(pixelShader)
    {
    }

    bool execute(uint32_t opcode, const uint32_t* p, std::string& error);

private:
    ShaderVector* file(uint32_t token, bool write);
    ShaderVector read(uint32_t token);
    void write(uint32_t token, const ShaderVector& value);
    void writeScalar(uint32_t token, float value) { write(token, {value, value, value, value}); }
    float scalar(uint32_t token) { return read(token)[3]; }

    ShaderRegisters& registers_;
    const ShaderSampler& sampler_;
    bool pixelShader_;
    bool failed_ = false;
};

ShaderVector* Machine::file(uint32_t token, bool write)
{
    uint32_t index = token & 0x7FF;
    switch (registerType(token)) {
    case 0: return index < 12 ? &registers_.r[index] : nullptr;
    case 1: return index < 16 ? &registers_.v[index] : nullptr;
    case 2: return index < 256 ? &registers_.c[index] : nullptr;
    case 3: return pixelShader_ && index < 8 ? &registers_.t[index] : nullptr;
    case 4: return write && index == 0 ? &registers_.oPos : nullptr;
    case 5: return write && index < 2 ? &registers_.oD[index] : nullptr;
    case 6: return write && index < 8 ? &registers_.oT[index] : nullptr;
    case 8: return write && index < 4 ? &registers_.oC[index] : nullptr;
    default: return nullptr;
    }
}

ShaderVector Machine::read(uint32_t token)
{
    ShaderVector* source = file(token, false);
    uint32_t modifier = (token >> 24) & 0xF;
    if (!source || (modifier != 0 && modifier != 1) || (token & 0x2000)) {
        failed_ = true;
        return {};
    }
    ShaderVector value;
    for (int i = 0; i < 4; ++i) {
        value[i] = (*source)[(token >> (16 + 2 * i)) & 3];
        if (modifier == 1)
            value[i] = -value[i];
    }
    return value;
}

void Machine::write(uint32_t token, const ShaderVector& value)
{
    ShaderVector* target = file(token, true);
    if (!target) {
        failed_ = true;
        return;
    }
    bool saturate = token & 0x00100000;
    for (int i = 0; i < 4; ++i)
        if (token & (0x10000u << i))
            (*target)[i] = saturate ? std::min(1.0f, std::max(0.0f, value[i])) : value[i];
}

template <typename F>
ShaderVector each(const ShaderVector& a, F f)
{
    return {f(a[0], 0), f(a[1], 1), f(a[2], 2), f(a[3], 3)};
}

float exponentPart(float value, float& mantissa)
{
    int exponent;
    mantissa = 2 * std::frexp(value, &exponent);  // in [1, 2)
    return float(exponent - 1);
}

bool Machine::execute(uint32_t opcode, const uint32_t* p, std::string& error)
{
    const float infinity = std::numeric_limits<float>::infinity();
    uint32_t d = p[0];
    switch (opcode) {
    case opDcl:
        return true;  // inputs are given by the caller
    case opDef: {
        ShaderVector value;
        std::memcpy(value.data(), p + 1, 16);
        if (ShaderVector* target = file(p[0], false))
            *target = value;
        break;
    }
    case opMov: write(d, read(p[1])); break;
    case opAbs: write(d, each(read(p[1]), [](float x, int) { return std::fabs(x); })); break;
    case opFrc: write(d, each(read(p[1]), [](float x, int) { return x - std::floor(x); })); break;
    case opAdd: case opSub: case opMul: case opMin: case opMax: case opSlt: case opSge: {
        ShaderVector a = read(p[1]), b = read(p[2]);
        write(d, each(a, [&](float x, int i) {
                  float y = b[i];
                  switch (opcode) {
                  case opAdd: return x + y;
                  case opSub: return x - y;
                  case opMul: return x * y;
                  case opMin: return std::min(x, y);
                  case opMax: return std::max(x, y);
                  case opSlt: return x < y ? 1.0f : 0.0f;
                  default: return x >= y ? 1.0f : 0.0f;
                  }
              }));
        break;
    }
    case opMad: case opLrp: case opCmp: {
        ShaderVector a = read(p[1]), b = read(p[2]), c = read(p[3]);
        write(d, each(a, [&](float x, int i) {
                  if (opcode == opMad)
                      return x * b[i] + c[i];
                  if (opcode == opLrp)
                      return x * (b[i] - c[i]) + c[i];
                  return x >= 0 ? b[i] : c[i];
              }));
        break;
    }
    case opDp3: case opDp4: {
        ShaderVector a = read(p[1]), b = read(p[2]);
        float sum = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
        writeScalar(d, opcode == opDp4 ? sum + a[3] * b[3] : sum);
        break;
    }
    case opRcp: {
        float x = scalar(p[1]);
        writeScalar(d, x == 0 ? infinity : 1 / x);
        break;
    }
    case opRsq: {
        float x = std::fabs(scalar(p[1]));
        writeScalar(d, x == 0 ? infinity : 1 / std::sqrt(x));
        break;
    }
    case opExp: writeScalar(d, std::exp2(scalar(p[1]))); break;
    case opLog: {
        float x = std::fabs(scalar(p[1]));
        writeScalar(d, x == 0 ? -infinity : std::log2(x));
        break;
    }
    case opPow: writeScalar(d, std::pow(std::fabs(scalar(p[1])), scalar(p[2]))); break;
    case opExpp: {
        float w = scalar(p[1]), whole = std::floor(w);
        write(d, {std::exp2(whole), w - whole, std::exp2(w), 1});
        break;
    }
    case opLogp: {
        float x = std::fabs(scalar(p[1]));
        if (x == 0) {
            write(d, {-std::numeric_limits<float>::max(), 1, -std::numeric_limits<float>::max(), 1});
        } else {
            float mantissa, exponent = exponentPart(x, mantissa);
            write(d, {exponent, mantissa, std::log2(x), 1});
        }
        break;
    }
    case opLit: {
        ShaderVector s = read(p[1]);
        const float maxPower = 127.9961f;
        float power = std::min(maxPower, std::max(-maxPower, s[3]));
        ShaderVector out = {1, 0, 0, 1};
        if (s[0] > 0) {
            out[1] = s[0];
            if (s[1] > 0)
                out[2] = std::pow(s[1], power);
        }
        write(d, out);
        break;
    }
    case opNrm: {
        ShaderVector s = read(p[1]);
        float length = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
        write(d, each(s, [&](float x, int) { return x / length; }));
        break;
    }
    case opTexld: {
        if (registerType(p[2]) != 10 || !sampler_) {
            error = "texld without a sampler";
            return false;
        }
        write(d, sampler_(int(p[2] & 0x7FF), read(p[1])));
        break;
    }
    default:
        error = "unknown opcode " + std::to_string(opcode);
        return false;
    }
    if (failed_)
        error = "bad register or modifier in instruction " + std::to_string(opcode);
    return !failed_;
}

} // namespace

bool runShader(const std::vector<uint32_t>& code, ShaderRegisters& registers,
               const ShaderSampler& sampler, std::string* error)
{
    std::string reason;
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (code.empty() || (code[0] != 0xFFFE0101u && code[0] != 0xFFFF0200u))
        return fail("not vs_1_1 or ps_2_0 bytecode");
    bool pixelShader = code[0] == 0xFFFF0200u;
    Machine machine(registers, sampler, pixelShader);
    for (size_t at = 1; at < code.size();) {
        uint32_t token = code[at];
        if (token == 0x0000FFFFu)
            return true;
        uint32_t opcode = token & 0xFFFF;
        int count = pixelShader ? int((token >> 24) & 0xF) : parameterCount(opcode);
        if (count < 0 || at + 1 + count > code.size())
            return fail("bad instruction token at " + std::to_string(at));
        if (!machine.execute(opcode, &code[at + 1], reason))
            return fail(reason);
        at += 1 + count;
    }
    return fail("no end token");
}
