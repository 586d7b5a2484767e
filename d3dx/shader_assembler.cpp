#include "d3dx/shader_assembler.h"

#include "d3dx/shader_instructions.h"
#include "d3dx/shader_operands.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>

namespace d3dx {
namespace {

// Vertex input usages of dcl_<usage><index>, by name.
const char* const vertexUsages[] = {
    "position", "blendweight", "blendindices", "normal", "psize", "texcoord", "tangent",
    "binormal", "tessfactor", "positiont", "color", "fog", "depth", "sample",
};

struct SamplerKind {
    const char* name;
    uint32_t type;
};
const SamplerKind samplerKinds[] = {{"2d", 2}, {"cube", 3}, {"volume", 4}};

std::string trim(const std::string& text)
{
    size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos)
        return std::string();
    return text.substr(start, text.find_last_not_of(" \t\r") - start + 1);
}

// Every piece between separators, empty ones included ("a,b," gives "a", "b", "").
std::vector<std::string> splitAt(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t found; (found = text.find(separator, start)) != std::string::npos; start = found + 1)
        pieces.push_back(text.substr(start, found - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

bool allDigits(const std::string& text, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    return from < to;
}

// A plain decimal number: an optional minus, digits with an optional fraction, or
// a fraction alone ("1", "-0.5", "2.", ".25"); no exponent, no other base, no words.
bool plainDecimal(const std::string& text)
{
    size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    size_t point = text.find('.', start);
    if (point == std::string::npos)
        return allDigits(text, start, text.size());
    bool whole = point == start || allDigits(text, start, point);
    bool fraction = point + 1 == text.size() || allDigits(text, point + 1, text.size());
    return whole && fraction && text.size() - start > 1;
}

std::string withoutComment(const std::string& line)
{
    size_t cut = std::min(line.find("//"), line.find(';'));
    return cut == std::string::npos ? line : line.substr(0, cut);
}

class LineAssembler {
public:
    LineAssembler(ShaderProfile profile, std::vector<uint32_t>& code)
        : profile_(profile), code_(code)
    {
    }

    // Empty on success, else the reason.
    std::string assemble(const std::string& mnemonic, const std::vector<std::string>& operands);

private:
    bool isPixelShader() const { return profile_ == ShaderProfile::ps_2_0; }
    void emit(uint32_t opcode, const std::vector<uint32_t>& parameters);
    std::string declaration(const std::string& usage, const std::vector<std::string>& operands);
    std::string definition(const std::vector<std::string>& operands);
    std::string instruction(const std::string& name, const std::string& modifiers,
                            const std::vector<std::string>& operands);

    ShaderProfile profile_;
    std::vector<uint32_t>& code_;
    bool instructionSeen_ = false; // declarations and definitions come before it
};

void LineAssembler::emit(uint32_t opcode, const std::vector<uint32_t>& parameters)
{
    // From shader model 2 on, the opcode token carries the instruction's length.
    uint32_t length = isPixelShader() ? uint32_t(parameters.size()) << 24 : 0;
    code_.push_back(opcode | length);
    code_.insert(code_.end(), parameters.begin(), parameters.end());
}

std::string operandCount(size_t expected, size_t given)
{
    return "expected " + std::to_string(expected) + " operands, found " + std::to_string(given);
}

std::string LineAssembler::declaration(const std::string& usage,
                                       const std::vector<std::string>& operands)
{
    if (operands.size() != 1)
        return operandCount(1, operands.size());
    Operand target;
    std::string error =
        parseDestination(operands[0], profile_, RegisterRole::declared, 0, target);
    if (!error.empty())
        return error;
    uint32_t usageToken = 0x80000000u;
    if (!isPixelShader()) {
        // A usage name, then nothing but an optional decimal index up to 15,
        // with any number of leading zeros (a number too large to read comes
        // back as the largest one, and is refused with the rest).
        size_t digits = std::min(usage.find_first_of("0123456789"), usage.size());
        std::string name = usage.substr(0, digits);
        int found = -1;
        for (size_t i = 0; i < sizeof vertexUsages / sizeof *vertexUsages; ++i)
            if (name == vertexUsages[i])
                found = static_cast<int>(i);
        bool indexed = digits < usage.size();
        unsigned long index = indexed ? std::strtoul(&usage[digits], nullptr, 10) : 0;
        if (found < 0 || (indexed && !allDigits(usage, digits, usage.size())) || index > 15)
            return "unknown input usage \"dcl_" + usage + "\"";
        usageToken |= uint32_t(found) | uint32_t(index) << 16;
    } else if (target.type == registerSampler) {
        if (operands[0].find('.') != std::string::npos)
            return "a sampler is declared without a write mask";
        const SamplerKind* kind = nullptr;
        for (const SamplerKind& k : samplerKinds)
            if (usage == k.name)
                kind = &k;
        if (!kind)
            return "a sampler needs dcl_2d, dcl_cube or dcl_volume";
        usageToken |= kind->type << 27;
    } else if (!usage.empty()) {
        return "\"dcl_" + usage + "\" is not available in ps_2_0; inputs are declared with dcl";
    }
    emit(opcodeDcl, {usageToken, target.token});
    return std::string();
}

std::string LineAssembler::definition(const std::vector<std::string>& operands)
{
    if (operands.size() != 5)
        return operandCount(5, operands.size());
    Operand target;
    std::string error =
        parseDestination(operands[0], profile_, RegisterRole::defined, 0, target);
    if (!error.empty())
        return error;
    if (operands[0].find('.') != std::string::npos)
        return "def takes a whole register, without a write mask";
    std::vector<uint32_t> parameters{target.token};
    for (size_t i = 1; i < 5; ++i) {
        if (!plainDecimal(operands[i]))
            return "bad number \"" + operands[i] + "\"";
        // Parsed as double and rounded once to float, as the reference assembler does.
        float value = static_cast<float>(std::strtod(operands[i].c_str(), nullptr));
        if (!std::isfinite(value))
            return "number \"" + operands[i] + "\" does not fit in a float";
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        parameters.push_back(bits);
    }
    emit(opcodeDef, parameters);
    return std::string();
}

std::string LineAssembler::instruction(const std::string& name, const std::string& modifiers,
                                       const std::vector<std::string>& operands)
{
    const ShaderInstruction* info = findInstruction(name);
    if (!info)
        return "unknown instruction \"" + name + "\"";
    if (!availableIn(*info, profile_))
        return "instruction \"" + name + "\" is not available in " + profileName(profile_);
    uint32_t resultModifier = 0;
    for (const std::string& part : modifiers.empty() ? std::vector<std::string>() : splitAt(modifiers, '_')) {
        uint32_t bit = part == "sat" ? modifierSaturate
                       : part == "pp" ? modifierPartialPrecision
                                      : 0;
        if (bit == 0)
            return "unknown modifier \"_" + part + "\"";
        if (!isPixelShader())
            return "modifier \"_" + part + "\" is not available in vs_1_1";
        resultModifier |= bit;
    }
    if (operands.size() != size_t(info->sources) + 1)
        return operandCount(size_t(info->sources) + 1, operands.size());
    Operand operand;
    std::string error = parseDestination(operands[0], profile_, RegisterRole::destination,
                                         resultModifier, operand);
    if (!error.empty())
        return error;
    std::vector<uint32_t> parameters{operand.token};
    for (int i = 1; i <= info->sources; ++i) {
        bool samplerOperand = info->opcode == opcodeTexld && i == 2;
        error = parseSource(operands[i], profile_,
                            samplerOperand ? RegisterRole::sampler : RegisterRole::source, operand);
        if (!error.empty())
            return error;
        parameters.push_back(operand.token);
    }
    emit(info->opcode, parameters);
    return std::string();
}

std::string LineAssembler::assemble(const std::string& mnemonic,
                                    const std::vector<std::string>& operands)
{
    size_t underscore = mnemonic.find('_');
    std::string name = mnemonic.substr(0, underscore);
    std::string rest = underscore == std::string::npos ? "" : mnemonic.substr(underscore + 1);
    if (underscore != std::string::npos && rest.empty())
        return "unknown instruction \"" + mnemonic + "\"";
    if (name == "dcl" || name == "def") {
        if (name == "def" && underscore != std::string::npos)
            return "unknown instruction \"" + mnemonic + "\"";
        if (instructionSeen_)
            return name + " must come before the first instruction";
        return name == "dcl" ? declaration(rest, operands) : definition(operands);
    }
    instructionSeen_ = true;
    return instruction(name, rest, operands);
}

// Splits "mad r0, v0, c1, -r2" into the mnemonic and its operands.
bool splitLine(const std::string& line, std::string& mnemonic, std::vector<std::string>& operands)
{
    size_t space = line.find_first_of(" \t");
    mnemonic = line.substr(0, space);
    operands.clear();
    if (space == std::string::npos)
        return true;
    for (const std::string& operand : splitAt(line.substr(space), ',')) {
        operands.push_back(trim(operand));
        if (operands.back().empty())
            return false;
    }
    return true;
}

} // namespace

bool assembleShader(const std::string& text, int firstLine, AssembledShader& shader,
                    std::string& errors)
{
    shader.code.clear();
    errors.clear();
    std::stringstream lines(text);
    std::string line;
    bool versionSeen = false;
    std::optional<LineAssembler> assembler;
    for (int number = firstLine; std::getline(lines, line); ++number) {
        line = trim(withoutComment(line));
        if (line.empty())
            continue;
        std::string reason;
        if (!versionSeen) {
            if (parseProfile(line, shader.profile)) {
                versionSeen = true;
                shader.versionLine = number;
                shader.code.push_back(static_cast<uint32_t>(versionToken(shader.profile)));
                assembler.emplace(shader.profile, shader.code);
                continue;
            }
            reason = "expected the shader version (vs_1_1 or ps_2_0) before \"" + line + "\"";
            versionSeen = true;  // one message is enough; go on checking the lines
            shader.profile = ShaderProfile::vs_1_1;
            assembler.emplace(shader.profile, shader.code);
        } else {
            std::string mnemonic;
            std::vector<std::string> operands;
            if (!splitLine(line, mnemonic, operands))
                reason = "empty operand";
            else
                reason = assembler->assemble(mnemonic, operands);
        }
        if (!reason.empty())
            errors += "line " + std::to_string(number) + ": " + reason + "\n";
    }
    if (!versionSeen)
        errors += "line " + std::to_string(firstLine) + ": the program is empty\n";
    if (!errors.empty()) {
        shader.code.clear();
        return false;
    }
    shader.code.push_back(endToken);
    return true;
}

} // namespace d3dx
