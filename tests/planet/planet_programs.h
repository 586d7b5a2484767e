// The planet's programs for the tests: assembled from the shader text as the
// planet loads them, their inputs laid out as the planet sets them, and the
// formulas they compute, in double precision, to check them against.
#pragma once

#include "tests/support/shader_interpreter.h"

#include <d3dx9math.h>

#include <cstdint>
#include <vector>

// The bytecode of one program; empty (with a test failure) when it does not assemble cleanly.
std::vector<uint32_t> planetProgram(const char* entryPoint, const char* profile);

struct PlanetVertexInput {
    D3DXVECTOR3 position, normal;
    float u, v;
    D3DXVECTOR3 tangent;
};

struct PlanetView {
    D3DXVECTOR3 eye;
    float sunAngle;
    float glow;           // the glow exponent (atmosphere)
    D3DXMATRIX viewProjection;
};

// The vertex program's registers: inputs v0..v3 and constants c0, c1, c2, c4..c7.
ShaderRegisters vertexRegisters(const PlanetVertexInput& vertex, const PlanetView& view, bool atmosphere);

// The light direction the planet passes in c1: (cos, sin) of the sun's angle.
D3DXVECTOR2 sunDirection(float sunAngle);

// Runs a program; fails the test when the interpreter stops.
void run(const std::vector<uint32_t>& code, ShaderRegisters& registers, const ShaderSampler& sampler = nullptr);

// The formulas of the vertex programs.
struct SurfaceVertexResult {
    D3DXVECTOR4 clip;
    D3DXVECTOR3 tangentLight;
    double k;
};
SurfaceVertexResult surfaceVertexFormula(const PlanetVertexInput& vertex, const PlanetView& view);

struct AtmosphereVertexResult {
    D3DXVECTOR4 clip;
    D3DXVECTOR3 shellPoint;
    double alpha, beta, s;
};
AtmosphereVertexResult atmosphereVertexFormula(const PlanetVertexInput& vertex, const PlanetView& view);

// A view-projection matrix like the camera's, from `eye` towards the centre.
D3DXMATRIX cameraViewProjection(const D3DXVECTOR3& eye);

// A vertex of the planet's sphere at texture coordinates (u, v), with its
// normal and tangent.
PlanetVertexInput sphereVertex(float u, float v);
