// The two sphere meshes: the compressed container, the objects it holds, and
// the geometry of every vertex against the sphere's formula.
#include "tests/assets/resource_image.h"
#include "tests/assets/xfile_reader.h"

#include <d3d9.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "tests/support/test_device.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kVertices = 48384, kFaces = 16128;

struct Sphere {
    int id;
    double radius;
};

void PrintTo(const Sphere& sphere, std::ostream* out) { *out << sphere.id; }

class SphereMesh : public testing::TestWithParam<Sphere> {
protected:
    static void SetUpTestSuite() { image = new ResourceImage(rendererImagePath()); }
    static void TearDownTestSuite()
    {
        delete image;
        image = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(*image);
        bytes = image->bytes(RT_RCDATA, GetParam().id, kRussian);
        ASSERT_FALSE(bytes.empty());
        file = readCompressedXFile(bytes);
        ASSERT_EQ(file.error, "");
    }

    const XObject& mesh()
    {
        const XObject* m = file.objects.at(0).child("Mesh");
        EXPECT_NE(m, nullptr);
        static const XObject none;
        return m ? *m : none;
    }

    static ResourceImage* image;
    std::vector<uint8_t> bytes;
    XFile file;
};

ResourceImage* SphereMesh::image = nullptr;

TEST_P(SphereMesh, ContainerHasFullBlocksAndTheStatedSize)
{
    EXPECT_EQ(file.declaredSize, 2065136u);
    EXPECT_EQ(file.uncompressed.size() + 16, 2065136u);
    ASSERT_FALSE(file.blockSizes.empty());
    for (size_t i = 0; i + 1 < file.blockSizes.size(); ++i) EXPECT_EQ(file.blockSizes[i], 32768) << i;
    EXPECT_GT(file.blockSizes.back(), 0);
    EXPECT_LE(file.blockSizes.back(), 32768);
}

TEST_P(SphereMesh, HoldsTheTemplatesAndOneFrameWithTheMesh)
{
    EXPECT_EQ(file.templates, (std::vector<std::string>{"FVFData", "EffectInstance", "EffectParamFloats",
                                                        "EffectParamString", "EffectParamDWord"}));
    ASSERT_EQ(file.objects.size(), 1u);
    const XObject& frame = file.objects[0];
    EXPECT_EQ(frame.type, "Frame");
    EXPECT_EQ(frame.name, "Sphere01");
    ASSERT_EQ(frame.children.size(), 2u);
    EXPECT_EQ(frame.children[0].type, "FrameTransformMatrix");
    EXPECT_EQ(frame.children[0].floats,
              (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(frame.children[1].type, "Mesh");
    EXPECT_EQ(frame.children[1].name, "");

    const XObject& m = mesh();
    ASSERT_EQ(m.children.size(), 2u);  // no material list
    EXPECT_EQ(m.children[0].type, "MeshNormals");
    EXPECT_EQ(m.children[1].type, "MeshTextureCoords");
    ASSERT_EQ(m.integers.size(), 2 + 4 * size_t(kFaces));
    EXPECT_EQ(m.integers[0], kVertices);
    EXPECT_EQ(m.floats.size(), 3 * size_t(kVertices));
    EXPECT_EQ(m.integers[1], kFaces);
    // Triangle k is made of vertices 3k, 3k + 1, 3k + 2; the normals use the same faces.
    for (uint32_t k = 0; k < kFaces; ++k) {
        const uint32_t* f = &m.integers[2 + 4 * size_t(k)];
        ASSERT_TRUE(f[0] == 3 && f[1] == 3 * k && f[2] == 3 * k + 1 && f[3] == 3 * k + 2) << "face " << k;
    }
    const XObject& normals = m.children[0];
    EXPECT_EQ(normals.integers, m.integers);  // as many normals as vertices, the same faces
    EXPECT_EQ(normals.floats.size(), 3 * size_t(kVertices));
    const XObject& coords = m.children[1];
    EXPECT_EQ(coords.integers, std::vector<uint32_t>{kVertices});
    EXPECT_EQ(coords.floats.size(), 2 * size_t(kVertices));
}

struct Corner {
    int i, j;  // segment and band boundary
};

Corner cornerOf(const XObject& m, size_t vertex)
{
    const XObject& coords = m.children[1];
    return {int(std::lround(coords.floats[2 * vertex] * 128)), int(std::lround(coords.floats[2 * vertex + 1] * 64))};
}

// Every vertex sits on the lattice of the formula, with its own normal and
// texture coordinates.
TEST_P(SphereMesh, EveryVertexFollowsTheSphereFormula)
{
    const XObject& m = mesh();
    ASSERT_EQ(m.children.size(), 2u);
    const XObject &normals = m.children[0], &coords = m.children[1];
    double r = GetParam().radius;
    for (size_t n = 0; n < kVertices; ++n) {
        Corner c = cornerOf(m, n);
        ASSERT_NEAR(coords.floats[2 * n], c.i / 128.0, 1e-7) << n;
        ASSERT_NEAR(coords.floats[2 * n + 1], c.j / 64.0, 1e-7) << n;
        double phi = 2 * kPi * c.i / 128, theta = kPi * c.j / 64;
        double expected[3] = {-std::sin(phi) * std::sin(theta), std::cos(theta), std::cos(phi) * std::sin(theta)};
        for (int k = 0; k < 3; ++k) {
            ASSERT_NEAR(m.floats[3 * n + k], expected[k] * r, 2e-6 * r) << "vertex " << n << " axis " << k;
            ASSERT_NEAR(normals.floats[3 * n + k], expected[k], 2e-6) << "normal " << n << " axis " << k;
        }
    }
}

// Sample vertices in the order the triangles are stored: the north polar
// band first, then band by band, two triangles per cell, the south last.
TEST_P(SphereMesh, SampleVerticesComeInBandOrder)
{
    const XObject& m = mesh();
    ASSERT_EQ(m.children.size(), 2u);
    struct Sample {
        size_t vertex;
        Corner expected;
    };
    const Sample samples[] = {
        {0, {0, 0}},       {1, {1, 1}},       {2, {0, 1}},        // first north polar triangle
        {3 * 127, {127, 0}}, {3 * 127 + 1, {128, 1}},              // last one reaches u = 1
        {3 * 128, {0, 1}}, {3 * 128 + 1, {1, 1}}, {3 * 128 + 2, {0, 2}},  // band 1, first cell
        {3 * 129, {1, 1}}, {3 * 129 + 1, {1, 2}}, {3 * 129 + 2, {0, 2}},
        {3 * (128 + 256 * 31) + 6 * 64, {64, 32}},                  // equator, half way round
        {3 * (kFaces - 1), {127, 63}}, {3 * (kFaces - 1) + 1, {128, 63}}, {3 * (kFaces - 1) + 2, {127, 64}},
    };
    for (const Sample& s : samples) {
        Corner c = cornerOf(m, s.vertex);
        EXPECT_EQ(c.i, s.expected.i) << "vertex " << s.vertex;
        EXPECT_EQ(c.j, s.expected.j) << "vertex " << s.vertex;
    }
    // Polar bands have 128 triangles with one vertex on the pole, the others 256.
    std::map<int, int> perBand;
    for (size_t k = 0; k < kFaces; ++k) {
        int band = std::min({cornerOf(m, 3 * k).j, cornerOf(m, 3 * k + 1).j, cornerOf(m, 3 * k + 2).j});
        ++perBand[band];
    }
    ASSERT_EQ(perBand.size(), 64u);
    for (const auto& [band, count] : perBand) EXPECT_EQ(count, band == 0 || band == 63 ? 128 : 256) << band;
}

// Clockwise seen from outside: front faces under the device's default culling.
TEST_P(SphereMesh, EveryTriangleIsClockwiseFromOutside)
{
    const XObject& m = mesh();
    for (size_t k = 0; k < kFaces; ++k) {
        const float *a = &m.floats[9 * k], *b = a + 3, *c = a + 6;
        double e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        double outward = n[0] * (a[0] + b[0] + c[0]) + n[1] * (a[1] + b[1] + c[1]) + n[2] * (a[2] + b[2] + c[2]);
        ASSERT_GT(outward, 0) << "triangle " << k;
    }
}

// Wine's own D3DX reads the file and keeps every vertex (no welding).
TEST_P(SphereMesh, LoadsWithWinesD3dx)
{
    using LoadFromMemory = HRESULT(WINAPI*)(const void*, DWORD, DWORD, IDirect3DDevice9*, void**, void**, void**,
                                             DWORD*, IUnknown**);
    HMODULE d3dx = wineD3dx();
    auto load = d3dx ? reinterpret_cast<LoadFromMemory>(
                           reinterpret_cast<void*>(GetProcAddress(d3dx, "D3DXLoadMeshFromXInMemory")))
                     : nullptr;
    if (!load) GTEST_SKIP() << "Wine's d3dx9_43.dll is not available";
    TestDevice device;
    ASSERT_TRUE(device);
    IUnknown* loaded = nullptr;
    DWORD materials = 0;
    HRESULT hr = load(bytes.data(), DWORD(bytes.size()), 0x110 /* D3DXMESH_SYSTEMMEM */, device.get(), nullptr,
                      nullptr, nullptr, &materials, &loaded);
    ASSERT_EQ(hr, S_OK);
    ASSERT_NE(loaded, nullptr);
    // ID3DXMesh: GetNumFaces and GetNumVertices follow DrawSubset in the vtable.
    struct MeshCalls {
        void* unknown[3];
        void* drawSubset;
        DWORD(WINAPI* getNumFaces)(IUnknown*);
        DWORD(WINAPI* getNumVertices)(IUnknown*);
    };
    auto* calls = *reinterpret_cast<MeshCalls**>(loaded);
    EXPECT_EQ(calls->getNumVertices(loaded), kVertices);
    EXPECT_EQ(calls->getNumFaces(loaded), kFaces);
    loaded->Release();
}

INSTANTIATE_TEST_SUITE_P(Meshes, SphereMesh, testing::Values(Sphere{500, 100.0}, Sphere{501, 1.0}),
                         [](const testing::TestParamInfo<Sphere>& info) {
                             return info.param.id == 500 ? std::string("Sky500") : std::string("Planet501");
                         });

// The sky is the planet's sphere scaled by 100: same triangles, normals and coordinates.
TEST(SphereMeshes, SkyIsThePlanetScaledByAHundred)
{
    ResourceImage image(rendererImagePath());
    ASSERT_TRUE(image);
    XFile sky = readCompressedXFile(image.bytes(RT_RCDATA, 500, kRussian));
    XFile planet = readCompressedXFile(image.bytes(RT_RCDATA, 501, kRussian));
    ASSERT_EQ(sky.error, "");
    ASSERT_EQ(planet.error, "");
    const XObject *s = sky.objects.at(0).child("Mesh"), *p = planet.objects.at(0).child("Mesh");
    ASSERT_TRUE(s && p);
    ASSERT_EQ(s->floats.size(), p->floats.size());
    for (size_t i = 0; i < s->floats.size(); ++i) ASSERT_NEAR(s->floats[i], p->floats[i] * 100.0f, 1e-4) << i;
    EXPECT_EQ(s->integers, p->integers);
    EXPECT_EQ(s->children.at(0).floats, p->children.at(0).floats);
    EXPECT_EQ(s->children.at(1).floats, p->children.at(1).floats);
}

}  // namespace
