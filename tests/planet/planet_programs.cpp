#include "tests/planet/planet_programs.h"

#include <d3dx9.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

struct Vec {
    double x, y, z;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(double s, Vec a) { return {s * a.x, s * a.y, s * a.z}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec normalize(Vec a) { return (1 / std::sqrt(dot(a, a))) * a; }
Vec vec(const D3DXVECTOR3& a) { return {a.x, a.y, a.z}; }
double saturate(double x) { return std::min(1.0, std::max(0.0, x)); }

// The point (p, 1) as a row vector times the matrix.
D3DXVECTOR4 clipOf(Vec p, const D3DXMATRIX& m)
{
    double clip[4];
    for (int j = 0; j < 4; ++j)
        clip[j] = p.x * m.m[0][j] + p.y * m.m[1][j] + p.z * m.m[2][j] + m.m[3][j];
    return D3DXVECTOR4(float(clip[0]), float(clip[1]), float(clip[2]), float(clip[3]));
}

// The lit-side weight k of both vertex programs, for a normal bent by `bend`
// towards the light.
double litWeight(Vec normal, Vec light, double bend)
{
    const Vec bent = normalize(normal + bend * light);
    const double d = std::max(0.0, dot(bent, light));
    return std::pow(saturate(1.4 * d), 0.9);
}

} // namespace

std::vector<uint32_t> planetProgram(const char* entryPoint, const char* profile)
{
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* messages = nullptr;
    D3DXCompileShaderFromResourceA(nullptr, MAKEINTRESOURCEA(420), nullptr, nullptr, entryPoint, profile, 0,
                                   &code, &messages, nullptr);
    std::vector<uint32_t> words;
    EXPECT_EQ(messages, nullptr) << entryPoint << ": "
                                 << (messages ? static_cast<const char*>(messages->GetBufferPointer()) : "");
    EXPECT_NE(code, nullptr) << entryPoint;
    if (code) {
        const uint32_t* begin = static_cast<const uint32_t*>(code->GetBufferPointer());
        words.assign(begin, begin + code->GetBufferSize() / 4);
        code->Release();
    }
    if (messages)
        messages->Release();
    return words;
}

D3DXVECTOR2 sunDirection(float sunAngle)
{
    D3DXVECTOR4 light(std::cos(sunAngle), std::sin(sunAngle), 0, 0);
    D3DXVec4Normalize(&light, &light);
    return {light.x, light.y};
}

ShaderRegisters vertexRegisters(const PlanetVertexInput& vertex, const PlanetView& view, bool atmosphere)
{
    ShaderRegisters r;
    r.v[0] = {vertex.position.x, vertex.position.y, vertex.position.z, 1};
    r.v[1] = {vertex.normal.x, vertex.normal.y, vertex.normal.z, 1};
    r.v[2] = {vertex.u, vertex.v, 0, 1};
    r.v[3] = {vertex.tangent.x, vertex.tangent.y, vertex.tangent.z, 1};
    const D3DXVECTOR2 light = sunDirection(view.sunAngle);
    r.c[0] = {view.eye.x, view.eye.y, view.eye.z, 1};
    r.c[1] = {light.x, light.y, atmosphere ? 1.01f : 0.0f, 0};
    r.c[2] = {0, 0, 0, view.glow};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            r.c[4 + row][column] = view.viewProjection.m[row][column];
    return r;
}

void run(const std::vector<uint32_t>& code, ShaderRegisters& registers, const ShaderSampler& sampler)
{
    std::string error;
    ASSERT_TRUE(runShader(code, registers, sampler, &error)) << error;
}

SurfaceVertexResult surfaceVertexFormula(const PlanetVertexInput& vertex, const PlanetView& view)
{
    const D3DXVECTOR2 sun = sunDirection(view.sunAngle);
    const double w = 1 / std::sqrt(double(sun.x) * sun.x + double(sun.y) * sun.y + 1);
    const Vec light = w * Vec{sun.x, 0, sun.y};
    const Vec n = vec(vertex.normal), t = vec(vertex.tangent);
    const Vec b = cross(t, n);
    SurfaceVertexResult result;
    result.clip = clipOf(vec(vertex.position), view.viewProjection);
    result.tangentLight = D3DXVECTOR3(float(dot(t, light)), float(dot(b, light)), float(dot(n, light)));
    result.k = litWeight(n, light, 0.35);
    return result;
}

AtmosphereVertexResult atmosphereVertexFormula(const PlanetVertexInput& vertex, const PlanetView& view)
{
    const D3DXVECTOR2 sun = sunDirection(view.sunAngle);
    const Vec sunPoint{25.0 * sun.x, 0, 25.0 * sun.y};
    const Vec light = (1 / std::sqrt(dot(sunPoint, sunPoint) + 1)) * sunPoint;
    const Vec n = vec(vertex.normal);
    const Vec p = 1.01f * vec(vertex.position);
    const double k = litWeight(n, light, 0.25);
    const Vec viewRay = normalize(p - vec(view.eye));
    const Vec towardsSun = normalize(sunPoint - p);
    const double g = std::pow(saturate(dot(towardsSun, viewRay)), view.glow);
    AtmosphereVertexResult result;
    result.clip = clipOf(p, view.viewProjection);
    result.shellPoint = D3DXVECTOR3(float(p.x), float(p.y), float(p.z));
    result.alpha = std::max(k, 0.05);
    result.beta = 0.4 + 0.6 * k;
    result.s = 1.5 * g * saturate(1 - std::pow(saturate(-dot(n, light)), 0.5));
    return result;
}

D3DXMATRIX cameraViewProjection(const D3DXVECTOR3& eye)
{
    D3DXMATRIX view, projection, both;
    const D3DXVECTOR3 centre(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &centre, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, 4.0f / 3, 0.1f, 9600.0f);
    return *D3DXMatrixMultiply(&both, &view, &projection);
}

PlanetVertexInput sphereVertex(float u, float v)
{
    const double around = 2 * 3.14159265358979 * u, down = 3.14159265358979 * v;
    const D3DXVECTOR3 position(float(-std::sin(around) * std::sin(down)), float(std::cos(down)),
                               float(std::cos(around) * std::sin(down)));
    return {position, position, u, v, D3DXVECTOR3(float(-std::cos(around)), 0, float(-std::sin(around)))};
}
