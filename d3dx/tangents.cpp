// D3DXComputeTangent: per-vertex tangents (the direction in which the texture
// coordinate u grows along the surface) and, where the declaration has one, the
// binormal (at right angles to normal and tangent, towards growing v).
//
// Each triangle has one tangent, the derivative of its position along u in the
// plane of the triangle. A vertex takes the angle-weighted mean of the triangles
// around its point whose texture-coordinate range contains the vertex's own
// coordinate, made perpendicular to its normal. Vertices count as one point when
// their positions agree to within 1e-5 of the mesh's size, so meshes whose
// triangles share no vertices still get smooth tangents. The coordinate test
// makes the wrap seam and the poles of a latitude-longitude sphere come out
// right: a pole vertex at coordinate u averages only the two pole triangles that
// touch u, and with `wrap` texture coordinates count modulo 1, so that u = 0 and
// u = 1 are the same meridian. The adjacency argument is not needed for this.
#include "d3dx/mesh.h"
#include "d3dx/vertex_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

namespace {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 normalized(Vec3 a)
{
    double length = std::sqrt(dot(a, a));
    return length > 0 ? a * (1 / length) : Vec3{};
}

bool isFloatVector(const D3DVERTEXELEMENT9* element, int minimum)
{
    return element && element->Type >= D3DDECLTYPE_FLOAT1 + minimum - 1 &&
           element->Type <= D3DDECLTYPE_FLOAT4;
}

// The vertex data the computation reads, as doubles.
struct Surface {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // empty when the mesh has none
    std::vector<double> u, v;
    std::vector<uint32_t> indices;
    bool wrap = false;

    double wrapped(double delta) const { return wrap ? delta - std::round(delta) : delta; }
};

struct FaceFrame {
    Vec3 tangent, binormal, normal;  // unit length, or zero for a degenerate face
};

FaceFrame faceFrame(const Surface& s, size_t face)
{
    uint32_t a = s.indices[3 * face], b = s.indices[3 * face + 1], c = s.indices[3 * face + 2];
    Vec3 e1 = s.positions[b] - s.positions[a], e2 = s.positions[c] - s.positions[a];
    double du1 = s.wrapped(s.u[b] - s.u[a]), du2 = s.wrapped(s.u[c] - s.u[a]);
    double dv1 = s.wrapped(s.v[b] - s.v[a]), dv2 = s.wrapped(s.v[c] - s.v[a]);
    double determinant = du1 * dv2 - du2 * dv1;
    FaceFrame frame;
    frame.normal = normalized(cross(e1, e2));
    if (determinant != 0) {
        frame.tangent = normalized((e1 * dv2 - e2 * dv1) * (1 / determinant));
        frame.binormal = normalized((e2 * du1 - e1 * du2) * (1 / determinant));
    }
    return frame;
}

// Whether the texture coordinate of `vertex` lies within the coordinates of `face`.
bool faceCovers(const Surface& s, size_t face, uint32_t vertex)
{
    const double tolerance = 1e-6;
    const uint32_t* corners = &s.indices[3 * face];
    for (const std::vector<double>* axis : {&s.u, &s.v}) {
        const std::vector<double>& t = *axis;
        double first = t[corners[0]], low = first, high = first, sum = first;
        for (int k = 1; k < 3; ++k) {
            double value = first + s.wrapped(t[corners[k]] - first);
            low = std::min(low, value), high = std::max(high, value), sum += value;
        }
        double own = t[vertex];
        if (s.wrap)
            own += std::round(sum / 3 - own);
        if (own < low - tolerance || own > high + tolerance)
            return false;
    }
    return true;
}

double cornerAngle(const Surface& s, size_t face, int corner)
{
    const uint32_t* i = &s.indices[3 * face];
    Vec3 e1 = normalized(s.positions[i[(corner + 1) % 3]] - s.positions[i[corner]]);
    Vec3 e2 = normalized(s.positions[i[(corner + 2) % 3]] - s.positions[i[corner]]);
    return std::acos(std::max(-1.0, std::min(1.0, dot(e1, e2))));
}

// Face corners grouped by the point they sit at: runs of equal keys after sorting.
struct Corner {
    std::tuple<long long, long long, long long> point;
    uint32_t face;
    int index;
    bool operator<(const Corner& other) const { return point < other.point; }
};

std::vector<Corner> cornersByPoint(const Surface& s)
{
    double extent = 0;
    for (const Vec3& p : s.positions)
        extent = std::max({extent, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    double quantum = extent > 0 ? extent * 1e-5 : 1e-5;
    std::vector<Corner> corners;
    corners.reserve(s.indices.size());
    for (size_t c = 0; c < s.indices.size(); ++c) {
        const Vec3& p = s.positions[s.indices[c]];
        corners.push_back({{std::llround(p.x / quantum), std::llround(p.y / quantum),
                            std::llround(p.z / quantum)},
                           static_cast<uint32_t>(c / 3), static_cast<int>(c % 3)});
    }
    std::sort(corners.begin(), corners.end());
    return corners;
}

Vec3 perpendicular(Vec3 direction, Vec3 normal)
{
    return normalized(direction - normal * dot(normal, direction));
}

void computeFrames(const Surface& s, std::vector<Vec3>& tangents, std::vector<Vec3>& binormals)
{
    size_t faceCount = s.indices.size() / 3;
    std::vector<FaceFrame> faces(faceCount);
    for (size_t f = 0; f < faceCount; ++f)
        faces[f] = faceFrame(s, f);
    tangents.assign(s.positions.size(), Vec3{});
    binormals.assign(s.positions.size(), Vec3{});
    std::vector<Corner> corners = cornersByPoint(s);
    std::vector<bool> done(s.positions.size(), false);
    for (size_t start = 0, end; start < corners.size(); start = end) {
        end = start + 1;
        while (end < corners.size() && corners[end].point == corners[start].point)
            ++end;
        for (size_t own = start; own < end; ++own) {
            uint32_t vertex = s.indices[3 * corners[own].face + corners[own].index];
            if (done[vertex])
                continue;
            done[vertex] = true;
            Vec3 tangent, binormal, normal;
            for (size_t c = start; c < end; ++c) {
                const Corner& corner = corners[c];
                if (!faceCovers(s, corner.face, vertex))
                    continue;
                double weight = cornerAngle(s, corner.face, corner.index);
                tangent = tangent + faces[corner.face].tangent * weight;
                binormal = binormal + faces[corner.face].binormal * weight;
                normal = normal + faces[corner.face].normal * weight;
            }
            normal = s.normals.empty() ? normalized(normal) : normalized(s.normals[vertex]);
            tangents[vertex] = perpendicular(tangent, normal);
            // The binormal completes the frame at right angles to the tangent,
            // on the side where v grows.
            Vec3 side = normalized(cross(normal, tangents[vertex]));
            binormals[vertex] = dot(side, binormal) < 0 ? side * -1 : side;
        }
    }
}

Vec3 readVector(const BYTE* vertex, const D3DVERTEXELEMENT9* element)
{
    float value[3] = {};
    int components = std::min(3, element->Type - D3DDECLTYPE_FLOAT1 + 1);
    std::memcpy(value, vertex + element->Offset, 4 * components);
    return {value[0], value[1], value[2]};
}

void writeVector(BYTE* vertex, const D3DVERTEXELEMENT9* element, Vec3 value)
{
    float out[3] = {float(value.x), float(value.y), float(value.z)};
    std::memcpy(vertex + element->Offset, out, 12);
}

} // namespace

HRESULT WINAPI D3DXComputeTangent(ID3DXMesh* mesh, DWORD stage, DWORD tangentIndex,
                                  DWORD binormalIndex, DWORD wrap, const DWORD* /*adjacency*/)
{
    if (!mesh)
        return D3DERR_INVALIDCALL;
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    if (FAILED(mesh->GetDeclaration(declaration)) || stage > 0xFF || tangentIndex > 0xFF)
        return D3DERR_INVALIDCALL;
    using d3dx::findElement;
    const D3DVERTEXELEMENT9* position = findElement(declaration, D3DDECLUSAGE_POSITION, 0);
    const D3DVERTEXELEMENT9* normal = findElement(declaration, D3DDECLUSAGE_NORMAL, 0);
    const D3DVERTEXELEMENT9* texcoord = findElement(declaration, D3DDECLUSAGE_TEXCOORD, BYTE(stage));
    const D3DVERTEXELEMENT9* tangent =
        findElement(declaration, D3DDECLUSAGE_TANGENT, BYTE(tangentIndex));
    const D3DVERTEXELEMENT9* binormal =
        binormalIndex <= 0xFF ? findElement(declaration, D3DDECLUSAGE_BINORMAL, BYTE(binormalIndex))
                              : nullptr;
    if (!isFloatVector(position, 3) || !isFloatVector(texcoord, 2) ||
        !isFloatVector(tangent, 3) || (normal && !isFloatVector(normal, 3)) ||
        (binormal && !isFloatVector(binormal, 3)))
        return D3DERR_INVALIDCALL;

    Surface surface;
    surface.wrap = wrap != FALSE;
    surface.indices = d3dx::readIndices(mesh);
    DWORD count = mesh->GetNumVertices();
    DWORD stride = mesh->GetNumBytesPerVertex();
    BYTE* vertices = nullptr;
    bool indicesValid = !surface.indices.empty() &&
                        *std::max_element(surface.indices.begin(), surface.indices.end()) < count;
    if (!indicesValid || FAILED(mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&vertices))))
        return D3DERR_INVALIDCALL;
    for (DWORD i = 0; i < count; ++i) {
        const BYTE* vertex = vertices + size_t(i) * stride;
        surface.positions.push_back(readVector(vertex, position));
        if (normal)
            surface.normals.push_back(readVector(vertex, normal));
        float uv[2];
        std::memcpy(uv, vertex + texcoord->Offset, 8);
        surface.u.push_back(uv[0]);
        surface.v.push_back(uv[1]);
    }
    std::vector<Vec3> tangents, binormals;
    computeFrames(surface, tangents, binormals);
    for (DWORD i = 0; i < count; ++i) {
        BYTE* vertex = vertices + size_t(i) * stride;
        writeVector(vertex, tangent, tangents[i]);
        if (binormal)
            writeVector(vertex, binormal, binormals[i]);
    }
    mesh->UnlockVertexBuffer();
    return D3D_OK;
}
