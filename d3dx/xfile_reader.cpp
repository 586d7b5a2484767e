#include "d3dx/xfile_reader.h"

#include "d3dx/mszip.h"
#include "d3dx/xfile_tokens.h"

#include <cstring>
#include <map>
#include <utility>

namespace d3dx {
namespace {

constexpr size_t headerSize = 16;
constexpr int maxFrameDepth = 64;

// One Mesh object as the file states it, before it becomes triangles.
struct XMesh {
    std::vector<Float3> positions;
    std::vector<uint32_t> faceStarts;   // into corners; one past the end at the back
    std::vector<uint32_t> corners;      // position index per face corner
    std::vector<Float3> normals;
    std::vector<uint32_t> normalCorners;// normal index per face corner, or empty
    std::vector<Float2> texcoords;
    std::vector<uint32_t> faceMaterials;
    std::vector<XMaterial> materials;

    size_t faceCount() const { return faceStarts.size() - 1; }
};

class XFileParser {
public:
    explicit XFileParser(XTokenReader& tokens) : tokens_(tokens) {}

    bool parseFile(MeshGeometry& geometry, bool& foundMesh);

private:
    template <typename OnChild>
    bool readChildren(OnChild onChild);
    bool openObject();
    bool skipBody();
    bool parseFrame(MeshGeometry& geometry, int depth);
    bool parseMatrix(float matrix[16]);
    bool parseMesh(MeshGeometry& geometry);
    bool parseFaces(std::vector<uint32_t>& starts, std::vector<uint32_t>& corners,
                    uint32_t indexLimit);
    bool parseNormals(XMesh& mesh);
    bool parseTexcoords(XMesh& mesh);
    bool parseMaterialList(XMesh& mesh);
    bool parseMaterial(XMaterial& material);
    bool fitsInData(uint64_t count, size_t bytesEach) const
    {
        return count <= tokens_.bytesLeft() / bytesEach;
    }

    XTokenReader& tokens_;
    bool foundMesh_ = false;
};

// After an object's template name: its optional name and GUID, then "{".
bool XFileParser::openObject()
{
    XToken token;
    while (tokens_.next(token)) {
        if (token == xtOpenBrace)
            return true;
        if (token != xtName && token != xtGuid)
            return false;
    }
    return false;
}

// Skips to the "}" that closes the current object, whatever is nested in it.
bool XFileParser::skipBody()
{
    int depth = 1;
    XToken token;
    while (depth > 0) {
        if (!tokens_.next(token))
            return false;
        if (token == xtOpenBrace)
            ++depth;
        else if (token == xtCloseBrace)
            --depth;
    }
    return true;
}

// Walks the children of the current object up to its "}". `onChild(name)` is
// called with each child's template name after its "{" (it must consume the body
// and the closing "}"), or with an empty name for a reference "{ name }", whose
// body is already consumed.
template <typename OnChild>
bool XFileParser::readChildren(OnChild onChild)
{
    XToken token;
    for (;;) {
        if (!tokens_.next(token))
            return false;
        if (token == xtCloseBrace)
            return true;
        if (token == xtName) {
            std::string name = tokens_.name();
            if (!openObject() || !onChild(name))
                return false;
        } else if (token == xtOpenBrace) {
            if (!skipBody() || !onChild(std::string()))
                return false;
        }
        // Separators and values beyond what a template declares are passed over.
    }
}

bool XFileParser::parseFile(MeshGeometry& geometry, bool& foundMesh)
{
    XToken token;
    while (!tokens_.atEnd()) {
        if (!tokens_.next(token))
            return false;
        if (token == xtTemplate) {
            // template Name { <guid> members... }
            if (!tokens_.next(token) || token != xtName || !tokens_.next(token) ||
                token != xtOpenBrace || !skipBody())
                return false;
        } else if (token == xtName) {
            std::string name = tokens_.name();
            if (!openObject())
                return false;
            bool ok = name == "Frame" ? parseFrame(geometry, 0)
                      : name == "Mesh" ? parseMesh(geometry)
                                       : skipBody();
            if (!ok)
                return false;
        } else if (token != xtComma && token != xtSemicolon) {
            return false;
        }
    }
    foundMesh = foundMesh_;
    return true;
}

// A frame's meshes and child frames are gathered in the frame's own space, then
// moved by its transform into the parent's.
bool XFileParser::parseFrame(MeshGeometry& geometry, int depth)
{
    if (depth >= maxFrameDepth)
        return false;
    MeshGeometry content;
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool ok = readChildren([&](const std::string& name) {
        if (name == "FrameTransformMatrix")
            return parseMatrix(matrix);
        if (name == "Frame")
            return parseFrame(content, depth + 1);
        if (name == "Mesh")
            return parseMesh(content);
        return name.empty() || skipBody();
    });
    if (!ok)
        return false;
    content.transform(matrix);
    geometry.append(content);
    return true;
}

bool XFileParser::parseMatrix(float matrix[16])
{
    return tokens_.readFloats(matrix, 16) && skipBody();
}

bool XFileParser::parseFaces(std::vector<uint32_t>& starts, std::vector<uint32_t>& corners,
                             uint32_t indexLimit)
{
    uint32_t faceCount;
    // Every face takes at least four values: its corner count and three indices.
    if (!tokens_.readDword(faceCount) || !fitsInData(faceCount, 16))
        return false;
    starts.assign(1, 0);
    starts.reserve(size_t(faceCount) + 1);
    corners.reserve(size_t(faceCount) * 3);
    for (uint32_t face = 0; face < faceCount; ++face) {
        uint32_t cornerCount;
        if (!tokens_.readDword(cornerCount) || cornerCount < 3 || !fitsInData(cornerCount, 4))
            return false;
        for (uint32_t k = 0; k < cornerCount; ++k) {
            uint32_t index;
            if (!tokens_.readDword(index) || index >= indexLimit)
                return false;
            corners.push_back(index);
        }
        starts.push_back(static_cast<uint32_t>(corners.size()));
    }
    return true;
}

bool XFileParser::parseNormals(XMesh& mesh)
{
    uint32_t count;
    if (!tokens_.readDword(count) || !fitsInData(count, 12))
        return false;
    mesh.normals.resize(count);
    std::vector<uint32_t> starts;
    if (!tokens_.readFloats(reinterpret_cast<float*>(mesh.normals.data()), size_t(count) * 3) ||
        !parseFaces(starts, mesh.normalCorners, count))
        return false;
    // The normal faces must match the faces corner for corner.
    return starts == mesh.faceStarts && skipBody();
}

bool XFileParser::parseTexcoords(XMesh& mesh)
{
    uint32_t count;
    if (!tokens_.readDword(count) || count != mesh.positions.size())
        return false;
    mesh.texcoords.resize(count);
    return tokens_.readFloats(reinterpret_cast<float*>(mesh.texcoords.data()), size_t(count) * 2) && skipBody();
}

bool XFileParser::parseMaterial(XMaterial& material)
{
    if (!tokens_.readFloats(material.diffuse, 4) || !tokens_.readFloat(material.power) ||
        !tokens_.readFloats(material.specular, 3) || !tokens_.readFloats(material.emissive, 3))
        return false;
    return readChildren([&](const std::string& name) {
        if (name != "TextureFilename")
            return name.empty() || skipBody();
        XToken token;
        if (!tokens_.next(token) || token != xtString)
            return false;
        material.textureFile = tokens_.name();
        return skipBody();
    });
}

bool XFileParser::parseMaterialList(XMesh& mesh)
{
    uint32_t materialCount, indexCount;
    if (!tokens_.readDword(materialCount) || !fitsInData(materialCount, 4) ||
        !tokens_.readDword(indexCount) || !fitsInData(indexCount, 4))
        return false;
    std::vector<uint32_t> indices(indexCount);
    for (uint32_t& index : indices)
        if (!tokens_.readDword(index) || index >= materialCount)
            return false;
    // A shorter list gives its last material to the remaining faces.
    size_t faces = mesh.faceCount();
    if (indices.empty() && faces > 0)
        return false;
    mesh.faceMaterials.resize(faces);
    for (size_t face = 0; face < faces; ++face)
        mesh.faceMaterials[face] = indices[face < indices.size() ? face : indices.size() - 1];

    bool ok = readChildren([&](const std::string& name) {
        // A reference to a material declared elsewhere takes the default material.
        if (name.empty()) {
            mesh.materials.emplace_back();
            return true;
        }
        if (name != "Material")
            return skipBody();
        mesh.materials.emplace_back();
        return parseMaterial(mesh.materials.back());
    });
    mesh.materials.resize(materialCount);
    return ok;
}

// Fans polygons into triangles; a vertex met with two different normals is
// copied (at the end, as met) so that each vertex has one.
void toTriangles(const XMesh& mesh, MeshGeometry& out)
{
    out.positions = mesh.positions;
    out.texcoords = mesh.texcoords;
    bool hasNormals = !mesh.normalCorners.empty();
    std::vector<uint32_t> cornerVertex(mesh.corners);
    if (hasNormals) {
        out.normals.assign(mesh.positions.size(), Float3{0, 0, 0});
        std::vector<uint32_t> normalOf(mesh.positions.size(), UINT32_MAX);
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> copies;
        for (size_t c = 0; c < mesh.corners.size(); ++c) {
            uint32_t vertex = mesh.corners[c];
            uint32_t normal = mesh.normalCorners[c];
            if (normalOf[vertex] == UINT32_MAX) {
                normalOf[vertex] = normal;
                out.normals[vertex] = mesh.normals[normal];
            } else if (normalOf[vertex] != normal &&
                       std::memcmp(&mesh.normals[normalOf[vertex]], &mesh.normals[normal],
                                   sizeof(Float3)) != 0) {
                auto found = copies.emplace(std::make_pair(vertex, normal),
                                            static_cast<uint32_t>(out.positions.size()));
                if (found.second) {
                    out.positions.push_back(mesh.positions[vertex]);
                    out.normals.push_back(mesh.normals[normal]);
                    if (!out.texcoords.empty())
                        out.texcoords.push_back(mesh.texcoords[vertex]);
                }
                cornerVertex[c] = found.first->second;
            }
        }
    }
    for (size_t face = 0; face < mesh.faceCount(); ++face) {
        uint32_t first = mesh.faceStarts[face];
        for (uint32_t k = first + 1; k + 1 < mesh.faceStarts[face + 1]; ++k) {
            out.indices.insert(out.indices.end(),
                               {cornerVertex[first], cornerVertex[k], cornerVertex[k + 1]});
            out.attributes.push_back(mesh.faceMaterials.empty() ? 0 : mesh.faceMaterials[face]);
        }
    }
    out.materials = mesh.materials;
}

bool XFileParser::parseMesh(MeshGeometry& geometry)
{
    XMesh mesh;
    uint32_t vertexCount;
    if (!tokens_.readDword(vertexCount) || !fitsInData(vertexCount, 12))
        return false;
    mesh.positions.resize(vertexCount);
    if (!tokens_.readFloats(reinterpret_cast<float*>(mesh.positions.data()), size_t(vertexCount) * 3))
        return false;
    if (!parseFaces(mesh.faceStarts, mesh.corners, vertexCount))
        return false;
    bool ok = readChildren([&](const std::string& name) {
        if (name == "MeshNormals")
            return parseNormals(mesh);
        if (name == "MeshTextureCoords")
            return parseTexcoords(mesh);
        if (name == "MeshMaterialList")
            return parseMaterialList(mesh);
        return name.empty() || skipBody();
    });
    if (!ok)
        return false;
    MeshGeometry triangles;
    toTriangles(mesh, triangles);
    geometry.append(triangles);
    foundMesh_ = true;
    return true;
}

} // namespace

HRESULT readXFile(const void* data, size_t size, MeshGeometry& geometry)
{
    geometry = MeshGeometry();
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (!bytes || size < headerSize || std::memcmp(bytes, "xof ", 4) != 0 ||
        (std::memcmp(bytes + 4, "0302", 4) != 0 && std::memcmp(bytes + 4, "0303", 4) != 0))
        return D3DXERR_INVALIDDATA;
    int floatBytes = std::memcmp(bytes + 12, "0032", 4) == 0   ? 4
                     : std::memcmp(bytes + 12, "0064", 4) == 0 ? 8
                                                               : 0;
    bool compressed = std::memcmp(bytes + 8, "bzip", 4) == 0;
    if (floatBytes == 0 || (!compressed && std::memcmp(bytes + 8, "bin ", 4) != 0))
        return D3DXERR_INVALIDDATA;

    std::vector<uint8_t> inflated;
    const uint8_t* body = bytes + headerSize;
    size_t bodySize = size - headerSize;
    if (compressed) {
        if (!inflateMszip(body, bodySize, inflated))
            return D3DXERR_INVALIDDATA;
        body = inflated.data();
        bodySize = inflated.size();
    }
    XTokenReader tokens(body, bodySize, floatBytes);
    XFileParser parser(tokens);
    bool foundMesh = false;
    if (!parser.parseFile(geometry, foundMesh))
        return D3DXERR_INVALIDDATA;
    return foundMesh ? D3D_OK : HRESULT(D3DXERR_LOADEDMESHASNODATA);
}

} // namespace d3dx
