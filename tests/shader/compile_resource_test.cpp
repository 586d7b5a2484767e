// D3DXCompileShaderFromResourceA: programs found by entry point in an RCDATA
// resource, assembled for the requested profile, mistakes reported by line.
#include "d3dx/shader_assembler.h"
#include "d3dx/shader_source.h"
#include "tests/support/test_device.h"

#include <d3dx9.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Compiled {
    HRESULT result;
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* messages = nullptr;

    Compiled(const char* entryPoint, const char* profile)
    {
        result = D3DXCompileShaderFromResourceA(nullptr, MAKEINTRESOURCEA(420), nullptr, nullptr,
                                                entryPoint, profile, 0, &code, &messages, nullptr);
    }
    ~Compiled()
    {
        if (code)
            code->Release();
        if (messages)
            messages->Release();
    }
    std::string text() const
    {
        return messages ? static_cast<const char*>(messages->GetBufferPointer()) : "";
    }
};

TEST(CompileFromResource, FindsTheProgramAndAcceptsBothProfileSpellings)
{
    for (const char* profile : {"vs.1.1", "vs_1_1"}) {
        Compiled compiled("VS_Good", profile);
        ASSERT_EQ(compiled.result, D3D_OK) << compiled.text();
        EXPECT_EQ(compiled.messages, nullptr);
        ASSERT_NE(compiled.code, nullptr);
        const uint32_t* tokens = static_cast<const uint32_t*>(compiled.code->GetBufferPointer());
        size_t count = compiled.code->GetBufferSize() / 4;
        // version, dcl (3 tokens), four dp4 (4 each), mov (3), end
        ASSERT_EQ(count, 1u + 3 + 16 + 3 + 1);
        EXPECT_EQ(tokens[0], 0xFFFE0101u);
        EXPECT_EQ(tokens[count - 1], 0x0000FFFFu);
    }
    for (const char* profile : {"ps.2.0", "ps_2_0"}) {
        Compiled compiled("PS_Good", profile);
        ASSERT_EQ(compiled.result, D3D_OK) << compiled.text();
        ASSERT_NE(compiled.code, nullptr);
        // Only this program: version, dcl, mov_sat, mov, end.
        EXPECT_EQ(compiled.code->GetBufferSize(), 4u * (1 + 3 + 3 + 3 + 1));
        EXPECT_EQ(*static_cast<const uint32_t*>(compiled.code->GetBufferPointer()), 0xFFFF0200u);
    }
}

// The text of an entry point's program in this module's resource 420.
std::string programText(const char* entryPoint)
{
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(420), MAKEINTRESOURCEA(10));
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    std::string program;
    int firstLine = 0;
    if (data)
        d3dx::findEntryPoint(std::string(data, SizeofResource(nullptr, found)), entryPoint, program, firstLine);
    return program;
}

// Wine's assembler refuses the same program (where it is stricter than ours or
// equally strict; it quietly reorders late declarations, which we refuse).
void expectWineRefuses(const char* entryPoint)
{
    auto wineAssemble = wineD3dxFunction(D3DXAssembleShader, "D3DXAssembleShader");
    ASSERT_NE(wineAssemble, nullptr);
    std::string program = programText(entryPoint);
    ASSERT_FALSE(program.empty()) << entryPoint;
    ID3DXBuffer* code = nullptr;
    EXPECT_TRUE(FAILED(wineAssemble(program.c_str(), UINT(program.size()), nullptr, nullptr, 0, &code, nullptr)))
        << entryPoint << " (Wine)";
    if (code)
        code->Release();
}

TEST(CompileFromResource, MistakesGiveNoCodeAndAMessageWithTheLine)
{
    const struct {
        const char* entryPoint;
        const char* profile;
        const char* message;
        bool wineRefusesToo = false;
    } cases[] = {
        {"Missing", "vs.1.1", "entry point \"Missing\" not found"},
        {"VS_Good", "vs.2.0", "unsupported profile \"vs.2.0\""},
        {"VS_Good", "ps.2.0", "line 4: entry point \"VS_Good\" is vs_1_1, not the requested ps_2_0"},
        {"PS_Good", "vs.1.1", "line 12: entry point \"PS_Good\" is ps_2_0, not the requested vs_1_1"},
        {"UnknownInstruction", "vs.1.1", "line 19: unknown instruction \"madd\""},
        {"UnknownRegister", "ps.2.0", "line 22: unknown register \"q3\""},
        {"BadSwizzle", "vs.1.1", "line 25: bad swizzle \".xq\""},
        {"BadMask", "vs.1.1", "line 28: bad write mask \".yx\""},
        {"ConstantOutOfRange", "vs.1.1", "line 31: register \"c96\" is out of range in vs_1_1 (c0 to c95)"},
        {"PixelConstantOutOfRange", "ps.2.0", "line 34: register \"c32\" is out of range in ps_2_0 (c0 to c31)"},
        {"PixelOnlyInstruction", "vs.1.1", "line 37: instruction \"pow\" is not available in vs_1_1"},
        {"SaturateInVertexShader", "vs.1.1", "line 40: modifier \"_sat\" is not available in vs_1_1"},
        {"WrongOperandCount", "ps.2.0", "line 43: expected 3 operands, found 2"},
        {"TwoMistakes", "vs.1.1",
         "line 47: register \"c0\" cannot be written in vs_1_1\n"
         "line 48: expected 2 operands, found 3"},
        {"MaskedSampler", "ps.2.0", "line 51: a sampler is declared without a write mask", true},
        {"TrailingCommaAfterOperands", "vs.1.1", "line 54: empty operand", true},
        {"TrailingCommaAfterValues", "vs.1.1", "line 57: empty operand", true},
        {"TrailingUnderscore", "ps.2.0", "line 60: unknown modifier \"_\"", true},
        {"UsageWithModifier", "vs.1.1", "line 63: unknown input usage \"dcl_normal0_sat\"", true},
        {"UsageWithLetters", "vs.1.1", "line 66: unknown input usage \"dcl_position0abc\"", true},
        {"UsageWithFraction", "vs.1.1", "line 69: unknown input usage \"dcl_color1.5\"", true},
        {"DigitsAfterPosition", "vs.1.1", "line 72: unknown register \"oPos000\"", true},
        {"NumbersNotDecimal", "vs.1.1",
         "line 75: bad number \"1e99999\"\n"
         "line 76: bad number \"inf\"\n"
         "line 77: bad number \"nan\"\n"
         "line 78: bad number \"0x1p3\"\n"
         "line 79: bad number \"0x10\"",
         true},
        {"MaskedDefinition", "vs.1.1", "line 82: def takes a whole register, without a write mask", true},
        {"NumberOutOfRange", "vs.1.1",
         "line 85: number \"1000000000000000000000000000000000000000\" does not fit in a float"},
        {"DeclarationsAfterInstruction", "vs.1.1",
         "line 89: dcl must come before the first instruction\n"
         "line 90: def must come before the first instruction"},
    };
    for (const auto& c : cases) {
        Compiled compiled(c.entryPoint, c.profile);
        EXPECT_TRUE(FAILED(compiled.result)) << c.entryPoint;
        EXPECT_EQ(compiled.code, nullptr) << c.entryPoint;
        EXPECT_EQ(compiled.text(), std::string(c.message) + "\n") << c.entryPoint;
        if (c.wineRefusesToo)
            expectWineRefuses(c.entryPoint);
    }
}

TEST(CompileFromResource, MissingResourceFails)
{
    ID3DXBuffer* code = reinterpret_cast<ID3DXBuffer*>(1);
    EXPECT_TRUE(FAILED(D3DXCompileShaderFromResourceA(nullptr, MAKEINTRESOURCEA(421), nullptr,
                                                      nullptr, "VS_Good", "vs.1.1", 0, &code,
                                                      nullptr, nullptr)));
    EXPECT_EQ(code, nullptr);
}

TEST(CompileFromResource, VersionFirstAndWellFormedMnemonics)
{
    d3dx::AssembledShader shader;
    std::string errors;
    EXPECT_FALSE(d3dx::assembleShader("\n  // note\nmov oPos, v0\n", 10, shader, errors));
    EXPECT_EQ(errors, "line 12: expected the shader version (vs_1_1 or ps_2_0) before \"mov oPos, v0\"\n");
    EXPECT_TRUE(shader.code.empty());
    EXPECT_FALSE(d3dx::assembleShader("; nothing\n", 1, shader, errors));
    EXPECT_EQ(errors, "line 1: the program is empty\n");
    EXPECT_FALSE(d3dx::assembleShader("ps_2_0\nmov_ oC0, c0\nmov__sat oC0, c0\n", 1, shader, errors));
    EXPECT_EQ(errors, "line 2: unknown instruction \"mov_\"\nline 3: unknown modifier \"_\"\n");
}

} // namespace
