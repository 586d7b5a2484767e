#include "scene/atmosphere_reach.h"

#include "scene/planet.h"
#include "scene/planet_cover.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <emmintrin.h>

namespace {

// The shell's constants, as its programs hold them.
constexpr float shellScale = 1.01f;
constexpr float base[3] = {129 / 255.0f, 73 / 255.0f, 44 / 255.0f};
constexpr float glow[3] = {255 / 255.0f, 173 / 255.0f, 129 / 255.0f};
constexpr float halfLevel = 0.5f / 255;
// Filtered samples are weighted means of texels, rounded to 8 bits: a hair
// beyond the brightest texel, the longest normal and the steepest tilt.
constexpr float filterRounding = 1.0f / 255;
constexpr float tiltRounding = 0.02f; // radians
// The programs' square roots are reciprocal estimates: a hair on the
// thickness of shell a ray crosses.
constexpr float thicknessRounding = 1e-4f;

float saturate(float value) { return std::min(1.0f, std::max(0.0f, value)); }

D3DXVECTOR3 normalized(const D3DXVECTOR3& vector)
{
    D3DXVECTOR3 unit;
    D3DXVec3Normalize(&unit, &vector);
    return unit;
}

// How far the line from `eye` through `point` passes the centre, or, when
// the centre lies behind the eye along it, the eye's own distance.
float rayDistance(const D3DXVECTOR3& eye, const D3DXVECTOR3& direction)
{
    const D3DXVECTOR3 ray = normalized(direction);
    const float along = -D3DXVec3Dot(&eye, &ray);
    const float squared = D3DXVec3LengthSq(&eye);
    return along > 0 ? std::sqrt(std::max(0.0f, squared - along * along)) : std::sqrt(squared);
}

// The shell's opacity for a ray passing `r` from the centre that meets the
// planet: the thickness of shell it crosses before the surface (less where
// the flat triangles lie inside the sphere of 1.01), which grows with r.
float opacityAt(float r)
{
    const float r2 = r * r;
    const float thickness = std::min(1.0f, std::sqrt(std::max(0.0f, shellScale * shellScale - r2))) -
                            std::sqrt(std::max(0.0f, 1 - r2)) + thicknessRounding;
    return std::pow(saturate(5.7f * 0.9f * thickness), 1.2f);
}

// At most the opacity for a ray passing `r` (below 1) from the centre: the
// opacity at the next step of a table, as it grows with r.
float opacityBound(float r)
{
    constexpr int steps = 1024;
    static const std::array<float, steps + 1> table = [] {
        std::array<float, steps + 1> opacities{};
        for (int step = 0; step <= steps; ++step)
            opacities[step] = opacityAt(static_cast<float>(step) / steps);
        return opacities;
    }();
    return table[std::min(steps, static_cast<int>(std::ceil(r * steps)))];
}

// Whether the triangle's projection can reach the screen's square, its
// corners at `a`, `b`, `c` on the screen (x, y) or, when w is not positive,
// at or behind the eye's plane: such a triangle is taken to.
bool onScreen(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c)
{
    if (!(a.z > 0 && b.z > 0 && c.z > 0))
        return true;
    return std::min({a.x, b.x, c.x}) <= 1 && std::max({a.x, b.x, c.x}) >= -1 && std::min({a.y, b.y, c.y}) <= 1 &&
           std::max({a.y, b.y, c.y}) >= -1;
}

// Calls `take` with each row (its first texel and its width) of level
// `level` of `map`; false when the level cannot be read.
template <typename Take>
bool forEachRow(IDirect3DTexture9* map, UINT level, Take take)
{
    D3DSURFACE_DESC description;
    D3DLOCKED_RECT locked;
    if (!map || FAILED(map->GetLevelDesc(level, &description)) || description.Format != D3DFMT_A8R8G8B8 ||
        FAILED(map->LockRect(level, &locked, nullptr, D3DLOCK_READONLY)))
        return false;
    for (UINT y = 0; y < description.Height; ++y)
        take(reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch),
             description.Width);
    map->UnlockRect(level);
    return true;
}

} // namespace

void AtmosphereReach::readMesh(ID3DXMesh* mesh)
{
    meshRead_ = false;
    void* bytes = nullptr;
    if (!mesh || mesh->GetNumBytesPerVertex() != sizeof(PlanetVertex) || mesh->GetNumVertices() > 0x10000 ||
        FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &bytes)))
        return;
    std::vector<Vertex> vertices(mesh->GetNumVertices());
    const PlanetVertex* planetVertices = static_cast<const PlanetVertex*>(bytes);
    for (size_t index = 0; index < vertices.size(); ++index) {
        const PlanetVertex& from = planetVertices[index];
        vertices[index] = {D3DXVECTOR3(from.position), D3DXVECTOR3(from.normal), D3DXVECTOR3(from.tangent), {}};
    }
    mesh->UnlockVertexBuffer();
    // The runs of faces are drawn from the mesh's own index buffer: all its
    // faces must be those of subset 0, the one the planet draws.
    DWORD* attributes = nullptr;
    if (FAILED(mesh->LockAttributeBuffer(D3DLOCK_READONLY, &attributes)))
        return;
    if (FAILED(mesh->LockIndexBuffer(D3DLOCK_READONLY, &bytes))) {
        mesh->UnlockAttributeBuffer();
        return;
    }
    std::vector<WORD> faces;
    const bool wide = (mesh->GetOptions() & D3DXMESH_32BIT) != 0;
    bool oneSubset = true;
    for (DWORD face = 0; face < mesh->GetNumFaces(); ++face) {
        oneSubset = oneSubset && attributes[face] == 0;
        for (DWORD index = 3 * face; index < 3 * face + 3; ++index)
            faces.push_back(wide ? static_cast<WORD>(static_cast<const DWORD*>(bytes)[index])
                                 : static_cast<const WORD*>(bytes)[index]);
    }
    mesh->UnlockIndexBuffer();
    mesh->UnlockAttributeBuffer();
    if (!oneSubset)
        return;
    setMesh(std::move(vertices), std::move(faces));
}

void AtmosphereReach::readColourMap(IDirect3DTexture9* map)
{
    // Every level: the stored levels are compressed one by one, each block's
    // colours its own, so a smaller level need not stay within the largest.
    __m128i brightest = _mm_setzero_si128();
    colourRead_ = map != nullptr;
    for (UINT level = 0; colourRead_ && level < map->GetLevelCount(); ++level) {
        colourRead_ = forEachRow(map, level, [&](const DWORD* row, UINT width) {
            UINT x = 0;
            for (; x + 4 <= width; x += 4)
                brightest = _mm_max_epu8(brightest, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)));
            for (; x < width; ++x)
                brightest = _mm_max_epu8(brightest, _mm_cvtsi32_si128(static_cast<int>(row[x])));
        });
    }
    alignas(16) DWORD lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), brightest);
    for (int channel = 0; channel < 3; ++channel) {
        DWORD most = 0;
        for (DWORD lane : lanes)
            most = std::max(most, lane >> (16 - 8 * channel) & 0xFF);
        maps_.colour[channel] = std::min(1.0f, most / 255.0f + filterRounding);
    }
}

void AtmosphereReach::readNormalMap(IDirect3DTexture9* map)
{
    // The first level only: each smaller one is the mean of 2 x 2 texels of
    // the one above, and a mean leans no more, nor is longer, than the
    // steepest and longest of its texels. In the program's 2 t - 1 (in
    // 255ths): for each blue byte (the normal's upward part) one more than
    // the largest across^2 = x^2 + y^2 (0: no such texel), and for each alpha
    // byte the largest x^2 + y^2 + z^2.
    static const std::array<std::uint32_t, 256> squares = [] {
        std::array<std::uint32_t, 256> table{};
        for (int byte = 0; byte < 256; ++byte)
            table[byte] = static_cast<std::uint32_t>((2 * byte - 255) * (2 * byte - 255));
        return table;
    }();
    // Four of each, a texel's column choosing, so that runs of alike texels
    // do not wait on one entry.
    std::uint32_t acrossByUp[4][256] = {}, squaredByW[4][256] = {};
    normalsRead_ = forEachRow(map, 0, [&](const DWORD* row, UINT width) {
        for (UINT x = 0; x < width; ++x) {
            const DWORD texel = row[x];
            const std::uint32_t across = squares[texel >> 16 & 0xFF] + squares[texel >> 8 & 0xFF];
            std::uint32_t& up = acrossByUp[x & 3][texel & 0xFF];
            up = std::max(up, across + 1);
            std::uint32_t& length = squaredByW[x & 3][texel >> 24];
            length = std::max(length, across + squares[texel & 0xFF]);
        }
    });
    float steepest = 0, longest = 0; // tan^2 of the tilt, length^2
    bool below = false;
    for (int byte = 0; byte < 256; ++byte) {
        const float z = 2.0f * byte - 255, w = z;
        for (int lane = 0; lane < 4; ++lane) {
            const std::uint32_t up = acrossByUp[lane][byte], squared = squaredByW[lane][byte];
            if (up > 0 && z <= 0)
                below = true;
            if (up > 0 && z > 0)
                steepest = std::max(steepest, (up - 1) / (z * z));
            if (squared > 0)
                longest = std::max(longest, squared / (squared + w * w));
        }
    }
    maps_.normalLength = std::min(1.0f, std::sqrt(longest) + filterRounding);
    maps_.tiltCosine = below ? 0.0f : 1 / std::sqrt(1 + steepest);
}

void AtmosphereReach::set(std::vector<Vertex> vertices, std::vector<WORD> faces, const MapBounds& maps)
{
    setMesh(std::move(vertices), std::move(faces));
    maps_ = maps;
    colourRead_ = normalsRead_ = true;
}

void AtmosphereReach::setMesh(std::vector<Vertex> vertices, std::vector<WORD> faces)
{
    vertices_ = std::move(vertices);
    faces_ = std::move(faces);
    for (Vertex& vertex : vertices_)
        D3DXVec3Cross(&vertex.binormal, &vertex.tangent, &vertex.normal);
    planes_.clear();
    for (size_t face = 0; face + 2 < faces_.size(); face += 3) {
        const D3DXVECTOR3 a = shellScale * vertices_[faces_[face]].position;
        const D3DXVECTOR3 b = shellScale * vertices_[faces_[face + 1]].position;
        const D3DXVECTOR3 c = shellScale * vertices_[faces_[face + 2]].position;
        const D3DXVECTOR3 ab = b - a, ac = c - a, middle = a + b + c;
        D3DXVECTOR3 across;
        D3DXVec3Cross(&across, &ab, &ac);
        D3DXVec3Normalize(&across, &across);
        if (D3DXVec3Dot(&across, &middle) < 0)
            across = -across;
        planes_.emplace_back(across.x, across.y, across.z, D3DXVec3Dot(&across, &a));
    }
    meshRead_ = !vertices_.empty();
}

void AtmosphereReach::reachVertex(size_t index, const D3DXVECTOR3& eye)
{
    const Vertex& vertex = vertices_[index];
    const D3DXVECTOR3& normal = vertex.normal;
    Reach& reach = reach_[index];
    // The shell's day factor and opacity floor.
    const D3DXVECTOR3 bent = normal + 0.25f * shellLight_;
    const float b = std::min(1.0f, 1.4f * std::max(0.0f, D3DXVec3Dot(&bent, &shellLight_)) /
                                       std::sqrt(D3DXVec3LengthSq(&bent)));
    const float k = b > 0 ? std::pow(b, 0.9f) : 0.0f;
    reach.dayFactor = std::max(k, 0.05f);
    reach.floor = 0.4f + 0.6f * k;
    // The glow towards the sun.
    const D3DXVECTOR3 point = shellScale * vertex.position;
    const D3DXVECTOR3 view = point - eye, towardsSun = sunPoint_ - point;
    const float facing = std::min(1.0f, D3DXVec3Dot(&towardsSun, &view) /
                                            std::sqrt(D3DXVec3LengthSq(&towardsSun) * D3DXVec3LengthSq(&view)));
    // Below the frame's least facing, g stays under a millionth: that bound
    // spares the power.
    const float g = facing > faintGlow_ ? std::pow(facing, exponent_) : facing > 0 ? 1e-6f : 0.0f;
    const float away = saturate(-D3DXVec3Dot(&normal, &shellLight_));
    reach.glowWeight = g > 0 ? 1.5f * g * (1 - std::sqrt(away)) : 0.0f;
    // The surface's light vector l in tangent space, and the most of it a
    // normal leaning by up to the maps' steepest tilt takes: all of it
    // within the tilt, else |l| cos(angle - tilt).
    const float lx = D3DXVec3Dot(&vertex.tangent, &surfaceLight_), ly = D3DXVec3Dot(&vertex.binormal, &surfaceLight_);
    const float lz = D3DXVec3Dot(&normal, &surfaceLight_);
    const float across = std::sqrt(lx * lx + ly * ly), length = std::sqrt(across * across + lz * lz);
    const float taken = lz >= length * tiltCos_ ? length : lz * tiltCos_ + across * tiltSin_;
    reach.lit = maps_.normalLength * std::max(0.0f, taken);
}

const std::vector<AtmosphereReach::Run>& AtmosphereReach::keptFaces(const CCamera& camera, float sunX, float sunZ, float exponent)
{
    runs_.clear();
    if (!ready()) {
        runs_.push_back({0, static_cast<UINT>(faceCount())});
        return runs_;
    }
    const D3DXVECTOR3& eye = camera.eye;
    sunPoint_ = D3DXVECTOR3(25 * sunX, 0, 25 * sunZ);
    shellLight_ = sunPoint_ / std::sqrt(D3DXVec3LengthSq(&sunPoint_) + 1);
    surfaceLight_ = D3DXVECTOR3(sunX, 0, sunZ) / std::sqrt(sunX * sunX + sunZ * sunZ + 1);
    exponent_ = exponent;
    faintGlow_ = std::exp2(std::log2(1e-6f) / std::max(exponent, 1.0f));
    // Normals that may lean a quarter turn or more take all of l.
    const float tilt = std::acos(saturate(maps_.tiltCosine)) + tiltRounding;
    tiltCos_ = maps_.tiltCosine > 0 && tilt < 1.5707963f ? std::cos(tilt) : -2.0f;
    tiltSin_ = std::sin(std::min(tilt, 1.5707963f));

    // No ray on the screen passes the centre farther than one through a
    // corner of the view (over a convex set of directions, the angle from
    // the centre's is largest at a corner).
    D3DXVECTOR3 corners[4];
    viewCornerRays(camera, corners);
    float farthest = 0;
    for (const D3DXVECTOR3& corner : corners)
        farthest = std::max(farthest, rayDistance(eye, corner));

    // The corners placed as the programs place them, the point times the
    // matrix, and how far the ray through each passes the centre (squared).
    screen_.resize(vertices_.size());
    rays_.resize(vertices_.size());
    const D3DXMATRIX& m = camera.viewProjection;
    const float eyeSquared = D3DXVec3LengthSq(&eye);
    for (size_t index = 0; index < vertices_.size(); ++index) {
        const D3DXVECTOR3 p = shellScale * vertices_[index].position;
        const float w = p.x * m._14 + p.y * m._24 + p.z * m._34 + m._44;
        screen_[index] = D3DXVECTOR3((p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41) / w,
                                     (p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42) / w, w);
        const D3DXVECTOR3 sight = p - eye;
        const float along = -D3DXVec3Dot(&eye, &sight);
        rays_[index] = along > 0 ? eyeSquared - along * along / D3DXVec3LengthSq(&sight) : eyeSquared;
    }
    reach_.resize(vertices_.size());
    reached_.assign(vertices_.size(), false);
    for (size_t face = 0; face + 2 < faces_.size(); face += 3) {
        const WORD* corner = &faces_[face];
        // The rasteriser culls the faces turned away and clips what lies off the screen.
        const D3DXVECTOR4& plane = planes_[face / 3];
        if (plane.x * eye.x + plane.y * eye.y + plane.z * eye.z - plane.w < -1e-5f ||
            !onScreen(screen_[corner[0]], screen_[corner[1]], screen_[corner[2]]))
            continue;
        // A ray through the triangle passes the centre no farther than one
        // through a corner of it. Where one may miss the mesh, the shell's rim
        // may show over the sky.
        const float ray = std::sqrt(std::max(0.0f, std::min(farthest * farthest, std::max({rays_[corner[0]],
                                                                  rays_[corner[1]], rays_[corner[2]]}))));
        if (ray >= planetInnerRadius) {
            keep(static_cast<UINT>(face / 3));
            continue;
        }
        Reach most = {0, 0.05f, 0.4f, 0};
        for (int at = 0; at < 3; ++at) {
            if (!reached_[corner[at]]) {
                reached_[corner[at]] = true;
                reachVertex(corner[at], eye);
            }
            const Reach& one = reach_[corner[at]];
            most = {std::max(most.glowWeight, one.glowWeight), std::max(most.dayFactor, one.dayFactor),
                    std::max(most.floor, one.floor), std::max(most.lit, one.lit)};
        }
        if (largestStep(most, opacityBound(ray)) >= halfLevel)
            keep(static_cast<UINT>(face / 3));
    }
    return runs_;
}

// Faces a few apart join one run: a face drawn though it adds nothing changes
// nothing, and each run is a draw of its own.
void AtmosphereReach::keep(UINT face)
{
    constexpr UINT joinedGap = 32;
    if (!runs_.empty() && face - (runs_.back().first + runs_.back().count) <= joinedGap)
        runs_.back().count = face - runs_.back().first + 1;
    else
        runs_.push_back({face, 1});
}

// The most a triangle whose corners reach at most `most` moves a pixel over
// the surface: the blend moves it by the shell's weight times (colour -
// surface), at most the larger of the two.
float AtmosphereReach::largestStep(const Reach& most, float opacity) const
{
    const float weight = opacity * std::min(1.0f, most.glowWeight + most.floor);
    const float surface = std::max(most.lit, 0.05f);
    float step = 0;
    for (int channel = 0; channel < 3; ++channel) {
        float colour = 0;
        for (float day : {0.05f, most.dayFactor})
            for (float s : {0.0f, most.glowWeight})
                colour = std::max(colour, base[channel] * day + (glow[channel] - base[channel] * day) * s);
        // The surface's pixel is written in 8 bits: half a level more.
        const float below = maps_.colour[channel] * surface + halfLevel;
        step = std::max(step, weight * std::max(std::min(colour, 1.0f), below));
    }
    return step;
}
