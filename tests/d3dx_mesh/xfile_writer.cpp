#include "tests/d3dx_mesh/xfile_writer.h"

#include <string>

namespace {

enum : uint16_t {
    tName = 1, tString = 2, tGuid = 5, tIntegerList = 6, tFloatList = 7, tOpenBrace = 10, tCloseBrace = 11,
    tOpenBracket = 14, tCloseBracket = 15, tSemicolon = 20, tTemplate = 31, tDword = 41,
    tFloat = 42, tLpstr = 49, tArray = 52,
};

class TokenWriter {
public:
    std::vector<uint8_t> bytes;

    void raw(const void* data, size_t size)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
    void word(uint16_t value) { raw(&value, 2); }
    void dword(uint32_t value) { raw(&value, 4); }
    void token(uint16_t value) { word(value); }
    void name(const std::string& text)
    {
        token(tName);
        dword(static_cast<uint32_t>(text.size()));
        raw(text.data(), text.size());
    }
    void string(const std::string& text)
    {
        token(tString);
        dword(static_cast<uint32_t>(text.size()));
        raw(text.data(), text.size());
        token(tSemicolon);
    }
    void guid(uint32_t first)
    {
        token(tGuid);
        dword(first);
        for (int i = 0; i < 12; ++i)
            bytes.push_back(static_cast<uint8_t>(i * 17 + first));
    }
    void integers(const std::vector<uint32_t>& values)
    {
        token(tIntegerList);
        dword(static_cast<uint32_t>(values.size()));
        raw(values.data(), values.size() * 4);
    }
    void floats(const std::vector<float>& values)
    {
        token(tFloatList);
        dword(static_cast<uint32_t>(values.size()));
        raw(values.data(), values.size() * 4);
    }
    void open(const std::string& templateName, const std::string& objectName = "")
    {
        name(templateName);
        if (!objectName.empty())
            name(objectName);
        token(tOpenBrace);
    }
    void close() { token(tCloseBrace); }
};

// template FVFData { <guid> DWORD dwFVF; DWORD nDWords; array DWORD data[nDWords]; }
// template EffectInstance { <guid> STRING EffectFilename; [ ... ] } is shortened
// here to a string member: enough to show declarations are passed over.
void writeTemplates(TokenWriter& w)
{
    w.token(tTemplate);
    w.name("FVFData");
    w.token(tOpenBrace);
    w.guid(0xB6E70A0E);
    w.token(tDword), w.name("dwFVF"), w.token(tSemicolon);
    w.token(tDword), w.name("nDWords"), w.token(tSemicolon);
    w.token(tArray), w.token(tDword), w.name("data"), w.token(tOpenBracket), w.name("nDWords"),
        w.token(tCloseBracket), w.token(tSemicolon);
    w.close();
    w.token(tTemplate);
    w.name("EffectParamString");
    w.token(tOpenBrace);
    w.guid(0x1DBC4C88);
    w.token(tLpstr), w.name("ParamName"), w.token(tSemicolon);
    w.token(tLpstr), w.name("Value"), w.token(tSemicolon);
    w.close();
}

std::vector<uint32_t> faceList(const std::vector<std::vector<uint32_t>>& faces)
{
    std::vector<uint32_t> list{static_cast<uint32_t>(faces.size())};
    for (const auto& face : faces) {
        list.push_back(static_cast<uint32_t>(face.size()));
        list.insert(list.end(), face.begin(), face.end());
    }
    return list;
}

void writeMesh(TokenWriter& w, const XMeshSpec& mesh)
{
    w.open("Mesh");
    w.integers({static_cast<uint32_t>(mesh.positions.size() / 3)});
    w.floats(mesh.positions);
    w.integers(faceList(mesh.faces));
    if (!mesh.normals.empty()) {
        w.open("MeshNormals");
        w.integers({static_cast<uint32_t>(mesh.normals.size() / 3)});
        w.floats(mesh.normals);
        w.integers(faceList(mesh.normalFaces));
        w.close();
    }
    if (!mesh.texcoords.empty()) {
        w.open("MeshTextureCoords");
        w.integers({static_cast<uint32_t>(mesh.texcoords.size() / 2)});
        w.floats(mesh.texcoords);
        w.close();
    }
    if (!mesh.faceMaterials.empty()) {
        w.open("MeshMaterialList");
        std::vector<uint32_t> list{mesh.materialCount,
                                   static_cast<uint32_t>(mesh.faceMaterials.size())};
        list.insert(list.end(), mesh.faceMaterials.begin(), mesh.faceMaterials.end());
        w.integers(list);
        for (uint32_t m = 0; m < mesh.materialCount; ++m) {
            w.open("Material");
            // face colour, power, specular, emissive: told apart by the material number
            w.floats({0.1f * m, 0.5f, 1.0f, 1.0f, 8.0f, 0, 0, 0, 0, 0, 0});
            if (m == 1) {
                w.open("TextureFilename");
                w.string("mars.dds");
                w.close();
            }
            w.close();
        }
        w.close();
    }
    w.close();
}

} // namespace

std::vector<uint8_t> binaryXFile(const XMeshSpec& mesh)
{
    TokenWriter w;
    w.raw("xof 0303bin 0032", 16);
    writeTemplates(w);
    w.open("Frame", "Sphere01");
    w.open("FrameTransformMatrix");
    w.floats(std::vector<float>(mesh.frameMatrix, mesh.frameMatrix + 16));
    w.close();
    writeMesh(w, mesh);
    w.close();
    return w.bytes;
}
