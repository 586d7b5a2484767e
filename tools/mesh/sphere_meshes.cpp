// Writes the two sphere meshes as compressed binary .x files: the sky's
// (radius 100) and the planet's (radius 1).
//
//   qm_sphere_meshes OUTPUT_DIR
#include "tools/lib/byte_writer.h"
#include "tools/mesh/mszip_compress.h"
#include "tools/mesh/sphere_geometry.h"
#include "tools/mesh/xfile_tokens.h"

#include <string>
#include <vector>

namespace {

// The templates a mesh file declares for its optional extras (vertex data
// in FVF form and effect instances); no object of these types follows.
struct TemplateMember {
    XToken type;        // kTokenDot: the `[...]` that leaves the template open
    const char* name;
    const char* count;  // the array's size member, or null
};

struct TemplateDeclaration {
    const char* name;
    Guid id;
    std::vector<TemplateMember> members;
};

const TemplateDeclaration kTemplates[] = {
    {"FVFData",
     {0xB6E70A0E, 0x8EF9, 0x4E83, {0x94, 0xAD, 0xEC, 0xC8, 0xB0, 0xC0, 0x48, 0x97}},
     {{kTokenDword, "dwFVF", nullptr}, {kTokenDword, "nDWords", nullptr}, {kTokenDword, "data", "nDWords"}}},
    {"EffectInstance",
     {0xE331F7E4, 0x0559, 0x4CC2, {0x8E, 0x99, 0x1C, 0xEC, 0x16, 0x57, 0x92, 0x8F}},
     {{kTokenString, "EffectFilename", nullptr}, {kTokenDot, "", nullptr}}},
    {"EffectParamFloats",
     {0x3014B9A0, 0x62F5, 0x478C, {0x9B, 0x86, 0xE4, 0xAC, 0x9F, 0x4E, 0x41, 0x8B}},
     {{kTokenString, "ParamName", nullptr}, {kTokenDword, "nFloats", nullptr}, {kTokenFloat, "Floats", "nFloats"}}},
    {"EffectParamString",
     {0x1DBC4C88, 0x94C1, 0x46EE, {0x90, 0x76, 0x2C, 0x28, 0x81, 0x8C, 0x94, 0x81}},
     {{kTokenString, "ParamName", nullptr}, {kTokenString, "Value", nullptr}}},
    {"EffectParamDWord",
     {0xE13963BC, 0xAE51, 0x4C5D, {0xB0, 0x0F, 0xCF, 0xA3, 0xA9, 0xD9, 0x7C, 0xE5}},
     {{kTokenString, "ParamName", nullptr}, {kTokenDword, "Value", nullptr}}},
};

void declareTemplates(XTokenWriter& x)
{
    for (const TemplateDeclaration& t : kTemplates) {
        x.token(kTokenTemplate);
        x.name(t.name);
        x.token(kTokenOpenBrace);
        x.guid(t.id);
        for (const TemplateMember& m : t.members) {
            if (m.type == kTokenDot) {
                x.openRestriction();
            } else if (m.count) {
                x.arrayMember(m.type, m.name, m.count);
            } else {
                x.member(m.type, m.name);
            }
        }
        x.token(kTokenCloseBrace);
    }
}

// nFaces, then per face its corner count and the three indices of triangle k.
std::vector<uint32_t> faceList(size_t vertexCount)
{
    std::vector<uint32_t> faces{uint32_t(vertexCount / 3)};
    for (uint32_t k = 0; k < vertexCount / 3; ++k) faces.insert(faces.end(), {3, 3 * k, 3 * k + 1, 3 * k + 2});
    return faces;
}

std::vector<uint8_t> sphereFile(double radius)
{
    std::vector<SphereVertex> vertices = sphereTriangleVertices(radius);
    std::vector<float> positions, normals, texCoords;
    for (const SphereVertex& v : vertices) {
        positions.insert(positions.end(), v.position.begin(), v.position.end());
        normals.insert(normals.end(), v.normal.begin(), v.normal.end());
        texCoords.insert(texCoords.end(), v.texCoord.begin(), v.texCoord.end());
    }
    uint32_t count = uint32_t(vertices.size());
    std::vector<uint32_t> faces = faceList(vertices.size());

    XTokenWriter x;
    declareTemplates(x);
    x.openObject("Frame", "Sphere01");
    x.openObject("FrameTransformMatrix");
    x.floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    x.token(kTokenCloseBrace);
    // The mesh and its two parts are written with an explicitly empty name
    // token: unnamed to every reader, and the file keeps the layout (2,065,136
    // bytes uncompressed) that the loaders are measured with.
    x.openObject("Mesh", "");
    x.integers({count});
    x.floats(positions);
    x.integers(faces);
    x.openObject("MeshNormals", "");
    x.integers({count});
    x.floats(normals);
    x.integers(faces);
    x.token(kTokenCloseBrace);
    x.openObject("MeshTextureCoords", "");
    x.integers({count});
    x.floats(texCoords);
    x.token(kTokenCloseBrace);
    x.token(kTokenCloseBrace);  // Mesh
    x.token(kTokenCloseBrace);  // Frame
    return x.bytes();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) fail("usage: qm_sphere_meshes OUTPUT_DIR");
    std::string out = argv[1];
    std::vector<uint8_t> sky = sphereFile(100.0), planet = sphereFile(1.0);
    writeFile(out + "/sky_sphere.x", compressXFile(sky));
    writeFile(out + "/planet_sphere.x", compressXFile(planet));
    return 0;
}
