// Each of the planet's four programs drawn on a real device on one small quad,
// against the reference interpreter. A vertex program is seen through a pixel
// program that shows what it passes on; a pixel program is fed constant inputs
// by a vertex program that passes constants on. The quad is drawn over black
// and over white with source-alpha blending, so the pixel's alpha is checked
// with its colour.
#include "d3dx/shader_assembler.h"
#include "scene/planet.h"
#include "tests/planet/planet_programs.h"
#include "tests/support/program_quad.h"
#include "tests/support/test_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr float pi = 3.14159265f;
// The quad spans 2 x `halfSize` around its centre in world units and fills the
// view, so every pixel shows the programs at (nearly) the centre's inputs.
constexpr float halfSize = 1e-3f;

std::vector<uint32_t> assemble(const std::string& text)
{
    d3dx::AssembledShader shader;
    std::string errors;
    EXPECT_TRUE(d3dx::assembleShader(text, 1, shader, errors)) << errors << text;
    return shader.code;
}

// Pixel programs that show what a vertex program passes on, mapped into 0..1.
const std::string showSurfaceLight = R"(ps_2_0
dcl t2.xyz
def c0, 0.5, 0, 0, 1
mad r0, t2, c0.x, c0.x
mov r0.w, c0.w
mov oC0, r0
)";
const std::string showSurfaceWeight = R"(ps_2_0
dcl v0
dcl t0.xy
def c0, 0, 0, 0, 1
mov r0, v0
mov r0.y, t0.x
mov r0.z, t0.y
mov r0.w, c0.w
mov oC0, r0
)";
const std::string showAtmosphereWeights = R"(ps_2_0
dcl v0
dcl t1.x
def c0, 0, 0, 0, 1
mov r0.x, v0.z
mov r0.y, v0.w
mov r0.z, t1.x
mov r0.w, c0.w
mov oC0, r0
)";
// 0.25 P + 0.5: the shell point within 0..1.
const std::string showShellPoint = R"(ps_2_0
dcl t2.xyz
def c0, 0.25, 0.5, 0, 1
mad r0, t2, c0.x, c0.y
mov r0.w, c0.w
mov oC0, r0
)";
// Passes c10..c13 on as texture coordinates 0..3 and c14 as the colour.
const std::string passConstants = R"(vs_1_1
dcl_position v0
mul r0, v0.x, c4
mad r0, v0.y, c5, r0
mad r0, v0.z, c6, r0
add oPos, r0, c7
mov oT0, c10
mov oT1, c11
mov oT2, c12
mov oT3, c13
mov oD0, c14
)";

struct DeviceCase {
    const char* name;
    std::vector<uint32_t> vertexCode, pixelCode;
    bool atmosphere;          // c1.z = 1.01 and the quad placed for the shell point
    PlanetVertexInput vertex; // the centre of the quad
    PlanetView view;
    ShaderVector passed[5];   // c10..c14 for passConstants
};

ShaderVector saturate(ShaderVector value)
{
    for (float& x : value)
        x = std::min(1.0f, std::max(0.0f, x));
    return value;
}

const ShaderVector colourTexel = {0xC0 / 255.0f, 0x80 / 255.0f, 0x40 / 255.0f, 0x4C / 255.0f};
const ShaderVector normalTexel = {0xCC / 255.0f, 0x80 / 255.0f, 0xE6 / 255.0f, 1};

// The constants c0..c14 of a case: the planet's, then the quad's placement in
// c4..c7 (overriding the view-projection), then the passed values.
std::vector<float> constantsOf(const DeviceCase& c)
{
    ShaderRegisters r = vertexRegisters(c.vertex, c.view, c.atmosphere);
    const float scale = c.atmosphere ? 1.01f : 1.0f;
    const float size = halfSize * scale;
    const D3DXVECTOR3 centre = scale * c.vertex.position;
    r.c[4] = {1 / size, 0, 0, 0};
    r.c[5] = {0, 1 / size, 0, 0};
    r.c[6] = {0, 0, 0, 0};
    r.c[7] = {-centre.x / size, -centre.y / size, 0.5f, 1};
    std::copy(c.passed, c.passed + 5, r.c + 10);
    std::vector<float> constants;
    for (int i = 0; i < 15; ++i)
        constants.insert(constants.end(), r.c[i].begin(), r.c[i].end());
    return constants;
}

// What the interpreter makes of the case at the quad's centre.
ShaderVector interpret(const DeviceCase& c)
{
    ShaderRegisters vs = vertexRegisters(c.vertex, c.view, c.atmosphere);
    const std::vector<float> constants = constantsOf(c);
    std::memcpy(vs.c, constants.data(), constants.size() * sizeof(float));
    run(c.vertexCode, vs);
    ShaderRegisters ps;
    ps.v[0] = saturate(vs.oD[0]);
    std::copy(vs.oT, vs.oT + 8, ps.t);
    run(c.pixelCode, ps, [](int sampler, const ShaderVector&) { return sampler == 0 ? colourTexel : normalTexel; });
    return saturate(ps.oC[0]);
}

class QuadRenderer {
public:
    explicit QuadRenderer(TestDevice& device) : device_(device)
    {
        device_->CreateVertexDeclaration(planetVertexDeclaration, &declaration_);
        textures_[0] = filledTexture(colourTexel);
        textures_[1] = filledTexture(normalTexel);
    }
    ~QuadRenderer()
    {
        for (IDirect3DTexture9* texture : textures_)
            if (texture)
                texture->Release();
        if (declaration_)
            declaration_->Release();
    }

    // The centre pixel after drawing the case over a target cleared to `background`.
    DWORD render(const DeviceCase& c, D3DCOLOR background)
    {
        PlanetVertex quad[4];
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
        for (int i = 0; i < 4; ++i) {
            const PlanetVertexInput& v = c.vertex;
            const D3DXVECTOR3 position = v.position + D3DXVECTOR3(corners[i][0], corners[i][1], 0) * halfSize;
            quad[i] = {{position.x, position.y, position.z}, {v.normal.x, v.normal.y, v.normal.z}, v.u, v.v,
                       {v.tangent.x, v.tangent.y, v.tangent.z}};
        }
        const std::vector<float> constants = constantsOf(c);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device_->SetVertexShaderConstantF(0, constants.data(), 15);
        for (DWORD stage = 0; stage < 2; ++stage) {
            device_->SetTexture(stage, textures_[stage]);
            device_->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_POINT);
            device_->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        }
        return drawProgramQuad(device_.get(), declaration_, c.vertexCode, c.pixelCode, quad, sizeof quad[0],
                               background);
    }

private:
    IDirect3DTexture9* filledTexture(const ShaderVector& texel)
    {
        auto byte = [](float x) { return static_cast<int>(x * 255 + 0.5f); };
        return solidTexture(device_.get(),
                            D3DCOLOR_ARGB(byte(texel[3]), byte(texel[0]), byte(texel[1]), byte(texel[2])));
    }

    TestDevice& device_;
    IDirect3DVertexDeclaration9* declaration_ = nullptr;
    IDirect3DTexture9* textures_[2] = {};
};

PlanetView viewFrom(const D3DXVECTOR3& eye, float sunAngle)
{
    return {eye, sunAngle, glowExponent(D3DXVec3Length(&eye)), cameraViewProjection(eye)};
}

TEST(PlanetProgramsOnTheDevice, EachProgramAgreesWithTheInterpreter)
{
    TestDevice device(64, 64);
    ASSERT_TRUE(device);
    QuadRenderer renderer(device);
    const auto surfaceVertex = planetProgram("VS_Main_Ultra", "vs.1.1");
    const auto surfacePixel = planetProgram("PS2_Main_Ultra", "ps.2.0");
    const auto atmosphereVertex = planetProgram("VS_Atmosphere", "vs.1.1");
    const auto atmospherePixel = planetProgram("PS2_Atmosphere", "ps.2.0");
    const auto passing = assemble(passConstants);
    const PlanetVertexInput lit = sphereVertex(0.7f, 0.45f);
    const PlanetVertexInput limb = sphereVertex(0.77f, 0.48f);
    const DeviceCase cases[] = {
        {"surface vertex: light", surfaceVertex, assemble(showSurfaceLight), false, lit, viewFrom({0, 0.5f, -3}, 0.3f), {}},
        {"surface vertex: weight", surfaceVertex, assemble(showSurfaceWeight), false, lit, viewFrom({0, 0.5f, -3}, 0.3f), {}},
        {"surface pixel", passing, surfacePixel, false, lit, viewFrom({0, 0, -3}, 0),
         {{0.3f, 0.6f, 0, 1}, {}, {0.4f, 0.1f, 0.5f, 0}, {}, {0.6f, 0, 0, 0}}},
        {"surface pixel, night", passing, surfacePixel, false, lit, viewFrom({0, 0, -3}, 0),
         {{0.3f, 0.6f, 0, 1}, {}, {-0.4f, 0.1f, -0.5f, 0}, {}, {0.2f, 0, 0, 0}}},
        {"atmosphere vertex: weights", atmosphereVertex, assemble(showAtmosphereWeights), true, limb,
         viewFrom({-3, 0.2f, 0.1f}, 0), {}},
        {"atmosphere vertex: shell point", atmosphereVertex, assemble(showShellPoint), true, limb,
         viewFrom({-3, 0.2f, 0.1f}, 0), {}},
        {"atmosphere pixel at the limb", passing, atmospherePixel, false, lit, viewFrom({0, 0, -3}, 0),
         {{}, {0.3f, 0, 0, 0}, {1.0f, 0, -0.14177f, 1}, {0, 0, -10, 1}, {0, 0, 0.7f, 0.9f}}},
        {"atmosphere pixel on the disc", passing, atmospherePixel, false, lit, viewFrom({0, 0, -3}, 0),
         {{}, {0.1f, 0, 0, 0}, {0.5f, 0, -0.8775f, 1}, {0, 0, -10, 1}, {0, 0, 0.4f, 0.05f}}},
    };
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ShaderVector expected = interpret(c);
        const D3DCOLOR backgrounds[] = {0xFF000000, 0xFFFFFFFF};
        for (D3DCOLOR background : backgrounds) {
            const DWORD actual = renderer.render(c, background);
            const float under = background == 0xFF000000 ? 0.0f : 1.0f;
            for (int channel = 0; channel < 3; ++channel) {
                const float seen = ((actual >> (16 - 8 * channel)) & 0xFF) / 255.0f;
                const float blended = expected[channel] * expected[3] + under * (1 - expected[3]);
                EXPECT_NEAR(seen, blended, 2.0 / 255) << "channel " << channel << " over " << under;
            }
        }
    }
}

} // namespace
