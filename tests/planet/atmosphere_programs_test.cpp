// The atmosphere programs on the CPU: the vertex program's shell point, day
// factor, opacity floor and sun-glow weight for a table of vertices, sun angles
// and eyes; the pixel program's opacity along rays at known distances from the
// centre, and its colour.
#include "scene/planet.h"
#include "tests/planet/planet_programs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float pi = 3.14159265f;

TEST(AtmospherePrograms, VertexProgramFollowsItsFormulas)
{
    const auto code = planetProgram("VS_Atmosphere", "vs.1.1");
    ASSERT_FALSE(code.empty());
    const float uvs[][2] = {{0, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.5f}, {0.75f, 0.5f}, {0.1f, 0.2f},
                            {0.6f, 0.85f}, {0.9f, 0.02f}, {0.77f, 0.48f}};
    const float angles[] = {0, pi / 2, pi, -2.0f};
    // Beside the planet, and behind it looking towards the sun (where the glow shows).
    const D3DXVECTOR3 eyes[] = {{1.2f, 0.7f, -2.6f}, {-3.0f, 0.2f, 0.1f}, {0.3f, -0.2f, -1.6f}};
    double largestGlow = 0;
    for (const D3DXVECTOR3& eye : eyes) {
        for (float angle : angles) {
            for (const auto& uv : uvs) {
                SCOPED_TRACE(testing::Message() << "eye " << eye.x << " " << eye.y << " " << eye.z
                                                << ", sun angle " << angle << ", u " << uv[0] << ", v " << uv[1]);
                const PlanetVertexInput vertex = sphereVertex(uv[0], uv[1]);
                const PlanetView view{eye, angle, glowExponent(D3DXVec3Length(&eye)), cameraViewProjection(eye)};
                ShaderRegisters r = vertexRegisters(vertex, view, true);
                run(code, r);
                const AtmosphereVertexResult expected = atmosphereVertexFormula(vertex, view);
                const float clip[4] = {expected.clip.x, expected.clip.y, expected.clip.z, expected.clip.w};
                for (int i = 0; i < 4; ++i)
                    EXPECT_NEAR(r.oPos[i], clip[i], 1e-4f * (1 + std::fabs(clip[i]))) << "clip " << i;
                EXPECT_NEAR(r.oT[2][0], expected.shellPoint.x, 1e-6);
                EXPECT_NEAR(r.oT[2][1], expected.shellPoint.y, 1e-6);
                EXPECT_NEAR(r.oT[2][2], expected.shellPoint.z, 1e-6);
                EXPECT_EQ(r.oT[3][0], eye.x);
                EXPECT_EQ(r.oT[3][1], eye.y);
                EXPECT_EQ(r.oT[3][2], eye.z);
                EXPECT_NEAR(r.oD[0][3], expected.alpha, 1e-4);
                EXPECT_NEAR(r.oD[0][2], expected.beta, 1e-4);
                EXPECT_NEAR(r.oT[1][0], expected.s, 1e-4 + 1e-4 * expected.s);
                largestGlow = std::max(largestGlow, expected.s);
            }
        }
    }
    EXPECT_GT(largestGlow, 0.2) << "the table reaches the glow towards the sun";
}

// A ray from an eye 10 units out passing the centre at distance r meets the
// shell (radius 1.01) at P; the pixel program's opacity there.
// At the rim itself the opacity rises without bound in slope as the ray
// leaves the planet, so there the rounding of r in 32-bit floats alone moves
// it by some thousandths.
struct RayCase {
    double r;
    double opacity;
    double tolerance;
};

const RayCase rayCases[] = {
    {0, 0, 6e-4}, {0.5, 0.0336, 6e-4}, {0.9, 0.0749, 6e-4}, {0.99, 0.238, 6e-4},
    {1, 0.6824, 0.01}, {1.005, 0.3193, 6e-4}, {1.01, 0, 6e-4},
};

// The inputs of a pixel of the shell where the ray passes at `r`.
ShaderRegisters shellPixel(double r, float s, float alpha, float beta)
{
    const double h = 10;
    const double sinA = r / h, cosA = std::sqrt(1 - sinA * sinA);
    const double a = h * cosA - std::sqrt(std::max(0.0, 1.0201 - r * r));
    ShaderRegisters registers;
    registers.t[2] = {float(a * sinA), 0, float(-h + a * cosA), 1};
    registers.t[3] = {0, 0, float(-h), 1};
    registers.t[1] = {s, 0, 0, 0};
    registers.v[0] = {0, 0, beta, alpha};
    return registers;
}

TEST(AtmospherePrograms, PixelOpacityAgainstTheRaysDistanceFromTheCentre)
{
    const auto code = planetProgram("PS2_Atmosphere", "ps.2.0");
    ASSERT_FALSE(code.empty());
    for (const RayCase& c : rayCases) {
        SCOPED_TRACE(testing::Message() << "r = " << c.r);
        ShaderRegisters r = shellPixel(c.r, 0, 1, 1);
        run(code, r);
        EXPECT_NEAR(r.oC[0][3], c.opacity, c.tolerance);
    }
}

struct ColourCase {
    float s, alpha, beta;
};

// rgb = lerp(base alpha, glow, s); alpha = o saturate(s + beta), with o = 0.3193
// half-way through the shell.
TEST(AtmospherePrograms, PixelColourTurnsFromTheDustyBaseToTheGlow)
{
    const auto code = planetProgram("PS2_Atmosphere", "ps.2.0");
    const double base[3] = {129 / 255.0, 73 / 255.0, 44 / 255.0};
    const double glow[3] = {1, 173 / 255.0, 129 / 255.0};
    const ColourCase cases[] = {
        {0, 1, 1}, {0, 0.05f, 0.4f}, {0.5f, 1, 0.4f}, {1, 0.3f, 0.58f}, {0.25f, 0.05f, 0.4f},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "s " << c.s << ", alpha " << c.alpha << ", beta " << c.beta);
        ShaderRegisters r = shellPixel(1.005, c.s, c.alpha, c.beta);
        run(code, r);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(r.oC[0][i], base[i] * c.alpha + (glow[i] - base[i] * c.alpha) * c.s, 1e-5) << i;
        EXPECT_NEAR(r.oC[0][3], 0.3193 * std::min(1.0f, c.s + c.beta), 6e-4);
    }
}

} // namespace
