// Our assembler writes the same bytecode as Wine's D3DXAssembleShader, token
// for token, for programs covering every instruction, modifier and register
// kind we support.
#include "d3dx/shader_assembler.h"
#include "tests/support/test_device.h"

#include <d3dx9.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const char* const programs[] = {
    // vs_1_1: declarations, every vertex instruction, outputs, swizzles, masks, negation
    R"(vs_1_1
dcl_position v0
dcl_normal v1
dcl_texcoord0 v2
dcl_tangent v3
dcl_binormal v4
dcl_color1 v5
def c10, 1.0, 0.5, -2.0, 0.35
mov r0, v0              ; a comment
add r1.xyz, r0, -c1.xxyy
sub r2, r0.wzyx, c95
mul r3.w, r0.x, c4
mad r4, v0.y, c5, r0
dp3 r5.x, r1, r1
dp4 oPos.z, v0, c6
rcp r6.w, r5.x
rsq r6.y, r5.x
min r7, r0, c10.y
max r8, r7, -c10.z
slt r9, r0, r1
sge r9.xz, r0, r1.zw
exp r10, r0.x
log r10.y, r0.w
expp r11, r0.x
logp r11.z, r0.y
lit r11, r0
frc r10.xy, r0
mov oPos, r4
mov oD0, r8
mov oD1.xyz, r7
mov oT0.xy, v2
mov oT7, r11
)",
    // ps_2_0: declarations, samplers, every pixel instruction, modifiers
    R"(ps_2_0
dcl t0.xy
dcl t2
dcl t7.xyz
dcl v0
dcl v1.xyz
dcl_2d s0
dcl_cube s1
dcl_volume s15
def c0, 0.5, 0.025, 0.05, 1
def c31, -150.25, 3, 0.000001, 255
texld r0, t0, s0
texld_pp r1, r0, s1
mad_sat r1, r1, c0.x, -c0.y
nrm r2, r1
nrm_pp r2.xyz, r1
pow r3.x, r2.x, c0.z
lrp r4, v0.x, r0, r1
abs r5, -r4
cmp r6, r5, r4, -r3.x
dp3_sat r7.x, r2, t2
dp4 r7.y, r2, t7.xyzz
add r8, r0.rgba, c31.abgr
sub_sat_pp r8.w, v1.z, c1
mul r9, r8, r8.w
min r10, r9, r8
max r11, r10, r9
rcp r11.x, r10.y
rsq r11.y, r10.x
exp r10.z, r11.x
log r10.w, r11.y
frc r9.xy, r10
mov r0.xyzw, r11
mov_pp oC0, r6
mov oC3, r0
)",
    // the smallest programs of each kind
    "vs_1_1\nmov oPos, v0\n",
    "ps_2_0\nmov oC0, c0\n",
};

TEST(AssemblerWine, SameBytecodeAsWine)
{
    auto wineAssemble = wineD3dxFunction(D3DXAssembleShader, "D3DXAssembleShader");
    ASSERT_NE(wineAssemble, nullptr);
    for (const char* program : programs) {
        ID3DXBuffer* code = nullptr;
        ID3DXBuffer* messages = nullptr;
        ASSERT_EQ(wineAssemble(program, UINT(std::strlen(program)), nullptr, nullptr, 0, &code,
                               &messages),
                  D3D_OK)
            << program << (messages ? static_cast<const char*>(messages->GetBufferPointer()) : "");
        std::vector<uint32_t> expected(code->GetBufferSize() / 4);
        std::memcpy(expected.data(), code->GetBufferPointer(), code->GetBufferSize());
        code->Release();

        d3dx::AssembledShader ours;
        std::string errors;
        ASSERT_TRUE(d3dx::assembleShader(program, 1, ours, errors)) << errors;
        EXPECT_EQ(ours.code, expected) << program;
    }
}

// A usage index is read as a decimal number up to 15, however many leading
// zeros it is written with; a declaration either assembles to Wine's tokens
// or is refused by both, but for indices above 15, which Wine takes silently
// although the token's four bits cannot hold them.
TEST(AssemblerWine, UsageIndicesAsWineReadsThem)
{
    auto wineAssemble = wineD3dxFunction(D3DXAssembleShader, "D3DXAssembleShader");
    ASSERT_NE(wineAssemble, nullptr);
    const struct {
        const char* declaration;
        bool assembles;
        bool wineAssembles = assembles;
    } cases[] = {
        {"dcl_texcoord7 v0", true},
        {"dcl_texcoord07 v0", true},
        {"dcl_texcoord007 v0", true},
        {"dcl_texcoord0000000000000000000015 v0", true},
        {"dcl_texcoord15 v0", true},
        {"dcl_color00 v0", true},
        {"dcl_texcoord16 v0", false, true},
        {"dcl_texcoord016 v0", false, true},
        {"dcl_texcoord99999999999999999999999 v0", false, true},
    };
    for (const auto& c : cases) {
        const std::string program = std::string("vs_1_1\n") + c.declaration + "\nmov oPos, v0\n";
        SCOPED_TRACE(c.declaration);
        ID3DXBuffer* code = nullptr;
        ID3DXBuffer* messages = nullptr;
        const HRESULT wine =
            wineAssemble(program.c_str(), UINT(program.size()), nullptr, nullptr, 0, &code, &messages);
        if (messages)
            messages->Release();
        d3dx::AssembledShader ours;
        std::string errors;
        EXPECT_EQ(d3dx::assembleShader(program, 1, ours, errors), c.assembles) << errors;
        ASSERT_EQ(SUCCEEDED(wine), c.wineAssembles);
        if (!code)
            continue;
        std::vector<uint32_t> expected(code->GetBufferSize() / 4);
        std::memcpy(expected.data(), code->GetBufferPointer(), code->GetBufferSize());
        code->Release();
        if (c.assembles) {
            EXPECT_EQ(ours.code, expected);
        }
    }
}

} // namespace
