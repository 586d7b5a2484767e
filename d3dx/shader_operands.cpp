#include "d3dx/shader_operands.h"

#include <cctype>

namespace d3dx {
namespace {

enum RoleBits : unsigned {
    readable = 1 << 0,
    writable = 1 << 1,
    declarable = 1 << 2,
    definable = 1 << 3,
    samplable = 1 << 4,
};

// The register files of each profile: name, type, count, and what may be done
// with them.
struct RegisterFile {
    ShaderProfile profile;
    const char* prefix;
    RegisterType type;
    uint32_t count;
    unsigned roles;
};

const RegisterFile registerFiles[] = {
    {ShaderProfile::vs_1_1, "r", registerTemp, 12, readable | writable},
    {ShaderProfile::vs_1_1, "v", registerInput, 16, readable | declarable},
    {ShaderProfile::vs_1_1, "c", registerConst, 96, readable | definable},
    {ShaderProfile::vs_1_1, "oPos", registerRastOut, 1, writable},
    {ShaderProfile::vs_1_1, "oD", registerAttrOut, 2, writable},
    {ShaderProfile::vs_1_1, "oT", registerTexCoordOut, 8, writable},
    {ShaderProfile::ps_2_0, "r", registerTemp, 12, readable | writable},
    {ShaderProfile::ps_2_0, "v", registerInput, 2, readable | declarable},
    {ShaderProfile::ps_2_0, "t", registerTexture, 8, readable | declarable},
    {ShaderProfile::ps_2_0, "c", registerConst, 32, readable | definable},
    {ShaderProfile::ps_2_0, "s", registerSampler, 16, declarable | samplable},
    {ShaderProfile::ps_2_0, "oC", registerColorOut, 4, writable},
};

unsigned roleBit(RegisterRole role)
{
    switch (role) {
    case RegisterRole::source: return readable;
    case RegisterRole::destination: return writable;
    case RegisterRole::declared: return declarable;
    case RegisterRole::defined: return definable;
    case RegisterRole::sampler: return samplable;
    }
    return 0;
}

const char* roleName(RegisterRole role)
{
    switch (role) {
    case RegisterRole::source: return "read";
    case RegisterRole::destination: return "written";
    case RegisterRole::declared: return "declared";
    case RegisterRole::defined: return "defined";
    case RegisterRole::sampler: return "sampled";
    }
    return "";
}

bool allDigits(const std::string& text)
{
    if (text.empty() || text.size() > 3)
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

uint32_t registerBits(RegisterType type, uint32_t index)
{
    return 0x80000000u | ((type & 7u) << 28) | ((type & 0x18u) << 8) | index;
}

// The register part of an operand, checked against the profile and the role.
std::string parseRegister(const std::string& name, ShaderProfile profile, RegisterRole role,
                          Operand& operand)
{
    const RegisterFile* match = nullptr;
    uint32_t index = 0;
    for (const RegisterFile& file : registerFiles) {
        std::string prefix = file.prefix;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::string number = name.substr(prefix.size());
        bool single = file.count == 1;  // oPos takes no number, not even 0
        if (single ? !number.empty() : !allDigits(number))
            continue;
        // A name known in the other profile is reported as unavailable here.
        if (file.profile != profile) {
            if (!match)
                match = &file;
            continue;
        }
        match = &file;
        index = single ? 0 : static_cast<uint32_t>(std::stoul(number));
        break;
    }
    if (!match)
        return "unknown register \"" + name + "\"";
    if (match->profile != profile)
        return "register \"" + name + "\" does not exist in " + profileName(profile);
    if (index >= match->count)
        return "register \"" + name + "\" is out of range in " + profileName(profile) + " (" +
               match->prefix + "0 to " + match->prefix + std::to_string(match->count - 1) + ")";
    if (!(match->roles & roleBit(role)))
        return "register \"" + name + "\" cannot be " + roleName(role) + " in " +
               profileName(profile);
    operand.type = match->type;
    operand.index = index;
    return std::string();
}

int component(char letter)
{
    switch (letter) {
    case 'x': case 'r': return 0;
    case 'y': case 'g': return 1;
    case 'z': case 'b': return 2;
    case 'w': case 'a': return 3;
    default: return -1;
    }
}

// ".x" means ".xxxx", ".xy" means ".xyyy": the last component repeats.
bool parseSwizzle(const std::string& letters, uint32_t& swizzle)
{
    if (letters.empty() || letters.size() > 4)
        return false;
    swizzle = 0;
    int last = 0;
    for (size_t i = 0; i < 4; ++i) {
        if (i < letters.size() && (last = component(letters[i])) < 0)
            return false;
        swizzle |= uint32_t(last) << (2 * i);
    }
    return true;
}

// Components named in increasing order, each at most once.
bool parseMask(const std::string& letters, uint32_t& mask)
{
    if (letters.empty())
        return false;
    mask = 0;
    int previous = -1;
    for (char letter : letters) {
        int c = component(letter);
        if (c <= previous)
            return false;
        mask |= 1u << c;
        previous = c;
    }
    return true;
}

void splitSuffix(const std::string& text, std::string& name, std::string& suffix, bool& hasSuffix)
{
    size_t dot = text.find('.');
    hasSuffix = dot != std::string::npos;
    name = text.substr(0, dot);
    suffix = hasSuffix ? text.substr(dot + 1) : std::string();
}

} // namespace

std::string parseSource(const std::string& text, ShaderProfile profile, RegisterRole role,
                        Operand& operand)
{
    bool negate = !text.empty() && text[0] == '-';
    std::string name, letters;
    bool hasSwizzle;
    splitSuffix(text.substr(negate ? 1 : 0), name, letters, hasSwizzle);
    std::string error = parseRegister(name, profile, role, operand);
    if (!error.empty())
        return error;
    uint32_t swizzle = 0xE4;  // .xyzw
    if (hasSwizzle && !parseSwizzle(letters, swizzle))
        return "bad swizzle \"." + letters + "\"";
    if (negate && role == RegisterRole::sampler)
        return "a sampler cannot be negated";
    operand.token = registerBits(operand.type, operand.index) | (swizzle << 16) |
                    (negate ? 0x01000000u : 0u);
    return std::string();
}

std::string parseDestination(const std::string& text, ShaderProfile profile, RegisterRole role,
                             uint32_t resultModifier, Operand& operand)
{
    std::string name, letters;
    bool hasMask;
    splitSuffix(text, name, letters, hasMask);
    std::string error = parseRegister(name, profile, role, operand);
    if (!error.empty())
        return error;
    uint32_t mask = 0xF;
    if (hasMask && !parseMask(letters, mask))
        return "bad write mask \"." + letters + "\"";
    operand.token = registerBits(operand.type, operand.index) | (mask << 16) | resultModifier;
    return std::string();
}

} // namespace d3dx
