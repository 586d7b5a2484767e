// The reference interpreter against a real device: each case assembles a vertex
// and a pixel program, draws a full-screen quad with them and compares the
// pixel with what the interpreter computes for the same inputs.
#include "d3dx/shader_assembler.h"
#include "tests/support/program_quad.h"
#include "tests/support/shader_interpreter.h"
#include "tests/support/test_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

const std::string vertexPrologue = R"(vs_1_1
dcl_position v0
dcl_normal v1
dp4 oPos.x, v0, c4
dp4 oPos.y, v0, c5
dp4 oPos.z, v0, c6
dp4 oPos.w, v0, c7
)";

// Hands its inputs to the pixel program: constants in t0 and v0, the normal in t1.
const std::string passVertex = vertexPrologue + R"(mov oT0, c10
mov oT1, v1
mov oD0, c11
)";

const std::string showT0 = "ps_2_0\ndcl t0\nmov oC0, t0\n";

const float normal[3] = {0.3f, -0.6f, 0.8f};
const float vertexConstants[][4] = {
    {0.6f, 0.8f, 0, 4},      // c0
    {0, 4, -1.5f, 6},        // c1
    {0, 0, 0, 0},            // c2
    {2.7f, 5.5f, 0.25f, 0},  // c3
    {1, 0, 0, 0},            // c4..c7: identity rows
    {0, 1, 0, 0},
    {0, 0, 1, 0},
    {0, 0, 0, 1},
    {0.7f, 0.5f, 0, 3},      // c8
    {1.25f, -0.75f, 3.5f, 0.125f},  // c9
    {0.5f, -0.25f, 0.75f, 2},       // c10
    {0.2f, 0.4f, 0.6f, 0.8f},       // c11
};
const float pixelConstants[][4] = {
    {0.5f, 0.25f, 2, -0.3f},  // c0
    {0.2f, 0.7f, -0.4f, 0.9f},  // c1
};
const float texel[4] = {0x40 / 255.0f, 0x80 / 255.0f, 0xC0 / 255.0f, 1};

struct Case {
    const char* name;
    std::string vertex;
    std::string pixel;
};

const Case cases[] = {
    {"dp3 max mad add", vertexPrologue + R"(dp3 r0, v1, c0
max r0, r0, c1.x
mad oT0.x, v1.x, c3.z, c3.z
add oT0.y, r0.x, c3.z
mad oT0.zw, v1.z, c0.x, -c3.z
)", showT0},
    {"rsq rcp exp", vertexPrologue + R"(rsq r0.x, c0.w
rcp r0.y, c1.y
exp r0.z, c1.z
mov oT0, r0
)", showT0},
    {"log frc", vertexPrologue + R"(log r1.x, c1.w
mul oT0.x, r1.x, c3.z
frc r2, c9
mov oT0.y, r2.z
add oT0.zw, r2.y, r2.w
)", showT0},
    {"expp logp", vertexPrologue + R"(expp r0, c3.x
logp r1, c3.y
mov oT0.x, r0.y
mul oT0.y, r0.z, c9.w
mul oT0.zw, r1.z, c3.z
)", showT0},
    {"lit", vertexPrologue + R"(lit r0, c8
mov oT0.x, r0.y
mov oT0.y, r0.z
mul oT0.zw, r0.x, c3.z
)", showT0},
    {"slt sge min max sub", vertexPrologue + R"(slt r0, v1, c1.x
sge r1, v1, c3.z
min r2, v1, c3.z
max r3, r2, c1.x
mad oT0.x, r0.y, c3.z, r3.x
mul oT0.y, r1.z, c9.w
sub oT0.zw, r1.x, r3.z
)", showT0},
    {"colour output is clamped", vertexPrologue + "mov oD0, v1\n",
     "ps_2_0\ndcl v0\nmov oC0, v0\n"},
    {"pow nrm abs cmp", passVertex, R"(ps_2_0
dcl t0
dcl t1
def c2, 0.5, -0.5, 1, 0
pow r0.x, t0.z, t0.w
nrm r1, t1
abs r2, r1
cmp r3, t0, c2.x, c2.y
mov r4.x, r0.x
mov r4.y, r2.y
add r4.zw, r3.y, r2.z
mov oC0, r4
)"},
    {"lrp dp3 rsq rcp exp log mad_sat", passVertex, R"(ps_2_0
dcl t0
dcl t1
dcl v0
lrp r0, v0.x, t0, t1
dp3 r1.x, t1, t1
rsq r1.y, r1.x
rcp r1.z, t0.w
exp r1.w, -t0.w
log r2.x, t0.z
mad_sat r3.x, r2.x, -c0.x, r1.w
mul r3.y, r1.y, r1.z
sub r3.z, r0.x, r1.w
mov r3.w, c1.y
mov oC0, r3
)"},
    {"dp4 frc min max sub_pp", passVertex, R"(ps_2_0
dcl t0
dcl v0
dp4 r0.x, t0, v0
frc r1, t0
min r2, r1, c0.y
max r3, r2, c1.x
mul r4.x, r0.x, c0.y
sub_pp r4.y, r3.z, c0.x
add r4.y, r4.y, c1.y
mov r4.z, r1.y
mov r4.w, c0.x
mov oC0, r4
)"},
    {"texld", passVertex, R"(ps_2_0
dcl t0.xy
dcl v0
dcl_2d s0
texld r0, t0, s0
mul_pp r0, r0, v0
mov oC0, r0
)"},
};

std::vector<uint32_t> assemble(const std::string& text)
{
    d3dx::AssembledShader shader;
    std::string errors;
    EXPECT_TRUE(d3dx::assembleShader(text, 1, shader, errors)) << errors << text;
    return shader.code;
}

ShaderVector saturate(ShaderVector value)
{
    for (float& x : value)
        x = std::min(1.0f, std::max(0.0f, x));
    return value;
}

// Vertex program, then the pixel program on its outputs (colours clamped, as
// the pipeline of these models does).
ShaderVector interpret(const std::vector<uint32_t>& vertex, const std::vector<uint32_t>& pixel)
{
    ShaderRegisters vs;
    std::memcpy(vs.c, vertexConstants, sizeof vertexConstants);
    vs.v[0] = {0, 0, 0.5f, 1};
    vs.v[1] = {normal[0], normal[1], normal[2], 1};
    std::string error;
    EXPECT_TRUE(runShader(vertex, vs, nullptr, &error)) << error;
    ShaderRegisters ps;
    std::memcpy(ps.c, pixelConstants, sizeof pixelConstants);
    ps.v[0] = saturate(vs.oD[0]);
    ps.v[1] = saturate(vs.oD[1]);
    std::copy(vs.oT, vs.oT + 8, ps.t);
    auto sampler = [](int, const ShaderVector&) {
        return ShaderVector{texel[0], texel[1], texel[2], texel[3]};
    };
    EXPECT_TRUE(runShader(pixel, ps, sampler, &error)) << error;
    return saturate(ps.oC[0]);
}

class DeviceRenderer {
public:
    explicit DeviceRenderer(TestDevice& device) : device_(device)
    {
        const D3DVERTEXELEMENT9 layout[] = {
            {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
            {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
            D3DDECL_END(),
        };
        device_->CreateVertexDeclaration(layout, &declaration_);
        texture_ = solidTexture(device_.get(), D3DCOLOR_ARGB(255, 0x40, 0x80, 0xC0));
    }
    ~DeviceRenderer()
    {
        if (texture_)
            texture_->Release();
        if (declaration_)
            declaration_->Release();
    }

    // The colour at the centre of the target after drawing the quad.
    DWORD render(const std::vector<uint32_t>& vertexCode, const std::vector<uint32_t>& pixelCode)
    {
        const float n0 = normal[0], n1 = normal[1], n2 = normal[2];
        const float quad[4][6] = {
            {-1, -1, 0.5f, n0, n1, n2}, {-1, 1, 0.5f, n0, n1, n2},
            {1, -1, 0.5f, n0, n1, n2}, {1, 1, 0.5f, n0, n1, n2},
        };
        device_->SetVertexShaderConstantF(0, &vertexConstants[0][0], 12);
        device_->SetPixelShaderConstantF(0, &pixelConstants[0][0], 2);
        device_->SetTexture(0, texture_);
        device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        return drawProgramQuad(device_.get(), declaration_, vertexCode, pixelCode, quad, sizeof quad[0], 0);
    }

private:
    TestDevice& device_;
    IDirect3DVertexDeclaration9* declaration_ = nullptr;
    IDirect3DTexture9* texture_ = nullptr;
};

TEST(InterpreterDevice, InterpreterAgreesWithTheDevice)
{
    TestDevice device(64, 64);
    ASSERT_TRUE(device);
    DeviceRenderer renderer(device);
    for (const Case& c : cases) {
        std::vector<uint32_t> vertex = assemble(c.vertex), pixel = assemble(c.pixel);
        ShaderVector expected = interpret(vertex, pixel);
        DWORD actual = renderer.render(vertex, pixel);
        for (int channel = 0; channel < 3; ++channel) {
            float seen = ((actual >> (16 - 8 * channel)) & 0xFF) / 255.0f;
            EXPECT_NEAR(seen, expected[channel], 1.5 / 255) << c.name << ", channel " << channel;
        }
    }
}

TEST(InterpreterDevice, InterpreterRefusesWhatItDoesNotKnow)
{
    ShaderRegisters registers;
    std::string error;
    EXPECT_FALSE(runShader({0xFFFE0200u, 0x0000FFFFu}, registers, nullptr, &error));
    EXPECT_FALSE(runShader({0xFFFF0200u, 0x03000021u, 0x800F0000u, 0x80E40000u, 0x80E40001u,
                            0x0000FFFFu},
                           registers, nullptr, &error));  // crs is not modelled
    EXPECT_EQ(error, "unknown opcode 33");
}

} // namespace
