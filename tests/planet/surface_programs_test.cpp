// The surface programs on the CPU: the vertex program's clip position, light
// vector and lit-side weight for a table of vertices and sun angles, and the
// pixel program's lighting of the colour map.
#include "tests/planet/planet_programs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float pi = 3.14159265f;

void expectClip(const ShaderVector& seen, const D3DXVECTOR4& expected)
{
    const float expectedValues[4] = {expected.x, expected.y, expected.z, expected.w};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(seen[i], expectedValues[i], 1e-4f * (1 + std::fabs(expectedValues[i]))) << "clip " << i;
}

TEST(SurfacePrograms, VertexProgramFollowsItsFormulas)
{
    const auto code = planetProgram("VS_Main_Ultra", "vs.1.1");
    ASSERT_FALSE(code.empty());
    const float uvs[][2] = {{0, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.5f}, {0.75f, 0.5f}, {0.1f, 0.2f},
                            {0.6f, 0.85f}, {0.9f, 0.02f}};
    const float angles[] = {0, pi / 2, pi, -2.0f, 4.0f};
    const D3DXVECTOR3 eye(1.2f, 0.7f, -2.6f);
    for (float angle : angles) {
        for (const auto& uv : uvs) {
            SCOPED_TRACE(testing::Message() << "sun angle " << angle << ", u " << uv[0] << ", v " << uv[1]);
            const PlanetVertexInput vertex = sphereVertex(uv[0], uv[1]);
            const PlanetView view{eye, angle, 0, cameraViewProjection(eye)};
            ShaderRegisters r = vertexRegisters(vertex, view, false);
            run(code, r);
            const SurfaceVertexResult expected = surfaceVertexFormula(vertex, view);
            expectClip(r.oPos, expected.clip);
            EXPECT_NEAR(r.oT[0][0], uv[0], 1e-6);
            EXPECT_NEAR(r.oT[0][1], uv[1], 1e-6);
            EXPECT_NEAR(r.oT[2][0], expected.tangentLight.x, 1e-5);
            EXPECT_NEAR(r.oT[2][1], expected.tangentLight.y, 1e-5);
            EXPECT_NEAR(r.oT[2][2], expected.tangentLight.z, 1e-5);
            EXPECT_NEAR(r.oD[0][0], expected.k, 1e-4);
        }
    }
}

// With the sun along +x, the equator's vertex at +x faces it: the light in its
// tangent space is straight up with length 1/sqrt(2), its weight near 1; the
// vertex at -x faces away with weight 0.
TEST(SurfacePrograms, VertexFacingTheSunAndAway)
{
    const auto code = planetProgram("VS_Main_Ultra", "vs.1.1");
    const D3DXVECTOR3 eye(0, 0, -3);
    const PlanetView view{eye, 0, 0, cameraViewProjection(eye)};
    ShaderRegisters facing = vertexRegisters(sphereVertex(0.75f, 0.5f), view, false);
    run(code, facing);
    EXPECT_NEAR(facing.oT[2][0], 0, 1e-6);
    EXPECT_NEAR(facing.oT[2][1], 0, 1e-6);
    EXPECT_NEAR(facing.oT[2][2], 0.70711f, 1e-5);
    EXPECT_NEAR(facing.oD[0][0], std::pow(1.4 * 0.70711, 0.9), 1e-4);
    ShaderRegisters away = vertexRegisters(sphereVertex(0.25f, 0.5f), view, false);
    run(code, away);
    EXPECT_NEAR(away.oT[2][2], -0.70711f, 1e-5);
    EXPECT_EQ(away.oD[0][0], 0.0f);
}

struct SurfacePixelCase {
    const char* what;
    ShaderVector normalTexel;
    ShaderVector light; // tangent space, as the vertex program passes it
    float k;
    float f; // the share of the colour map shown
};

// n = normalize(2 texel - 1) over four; q = saturate(dot(n.xyz, light));
// f = lerp(max(q, 0.025), max(q, 0.05), k).
const SurfacePixelCase surfacePixelCases[] = {
    {"lit, flat normal: half the map", {0.5f, 0.5f, 1, 1}, {0, 0, 0.70711f, 0}, 1, 0.5f},
    {"lit, flat normal, weight 0", {0.5f, 0.5f, 1, 1}, {0, 0, 0.70711f, 0}, 0, 0.5f},
    {"night side: 2.5 %", {0.5f, 0.5f, 1, 1}, {0, 0, -0.70711f, 0}, 0, 0.025f},
    {"unlit with full weight: 5 %", {0.5f, 0.5f, 1, 1}, {0, 0, -0.70711f, 0}, 1, 0.05f},
    {"unlit, blended by k = 0.4", {0.5f, 0.5f, 1, 1}, {0, 0, -0.70711f, 0}, 0.4f, 0.035f},
    {"dim light between the floors, k = 0", {0.5f, 0.5f, 1, 1}, {0, 0, 0.056569f, 0}, 0, 0.04f},
    {"dim light between the floors, k = 0.5", {0.5f, 0.5f, 1, 1}, {0, 0, 0.056569f, 0}, 0.5f, 0.045f},
    {"dim light between the floors, k = 1", {0.5f, 0.5f, 1, 1}, {0, 0, 0.056569f, 0}, 1, 0.05f},
    {"tilted normal (0.6, 0, 0.8)", {0.8f, 0.5f, 0.9f, 1}, {0.70711f, 0, 0, 0}, 1, 0.3f},
    {"tilted normal, light from the side it leans from", {0.8f, 0.5f, 0.9f, 1}, {-0.70711f, 0, 0, 0}, 0, 0.025f},
};

TEST(SurfacePrograms, PixelProgramLightsTheColourMap)
{
    const auto code = planetProgram("PS2_Main_Ultra", "ps.2.0");
    ASSERT_FALSE(code.empty());
    const ShaderVector map = {0.8f, 0.6f, 0.4f, 0.3f};
    for (const SurfacePixelCase& c : surfacePixelCases) {
        SCOPED_TRACE(c.what);
        ShaderRegisters r;
        r.t[0] = {0.3f, 0.7f, 0, 1};
        r.t[2] = c.light;
        r.v[0] = {c.k, c.k, c.k, c.k};
        int reads[2] = {0, 0};
        run(code, r, [&](int sampler, const ShaderVector& at) {
            EXPECT_FLOAT_EQ(at[0], 0.3f);
            EXPECT_FLOAT_EQ(at[1], 0.7f);
            ++reads[sampler];
            return sampler == 0 ? map : c.normalTexel;
        });
        EXPECT_EQ(reads[0], 1);
        EXPECT_EQ(reads[1], 1);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(r.oC[0][i], map[i] * c.f, 1e-5) << "channel " << i;
        EXPECT_EQ(r.oC[0][3], 1.0f);
    }
}

} // namespace
