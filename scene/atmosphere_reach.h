// Which triangles of the atmosphere shell can move a pixel of a frame by half
// a grey level. Over the planet's disc the shell is a faint film: there its
// opacity is bounded by how far the rays through a triangle pass from the
// centre, its colour and weight by the shell's vertex values at the
// triangle's corners (every pixel's are blends of them), and the surface
// under it by the brightest colour-map texel lit through the steepest
// normal-map tilt. A triangle whose bound stays under half a level changes no
// pixel and is left out; one at the rim, off the disc, is always kept.
#pragma once

#include "scene/camera.h"

#include <d3d9.h>
#include <d3dx9mesh.h>

#include <vector>

class AtmosphereReach {
public:
    // One vertex of the planet mesh: the shell is the same mesh scaled out.
    // The binormal is the surface program's, cross(tangent, normal), made here.
    struct Vertex {
        D3DXVECTOR3 position, normal, tangent, binormal;
    };
    // What the planet's maps can give a surface pixel: the brightest colour
    // per channel (red, green, blue, 0..1); the longest normal after the
    // surface program's normalisation over four; the cosine of the largest
    // angle a normal leans from straight up.
    struct MapBounds {
        float colour[3];
        float normalLength;
        float tiltCosine;
    };

    // What the frame needs read, each once it is loaded: the mesh's vertices
    // and faces; the colour map's texels (every level) and the normal map's
    // (A8R8G8B8, lockable). Until all of it is read, every face is kept.
    void readMesh(ID3DXMesh* mesh);
    void readColourMap(IDirect3DTexture9* map);
    void readNormalMap(IDirect3DTexture9* map);
    // All of it at once.
    void set(std::vector<Vertex> vertices, std::vector<WORD> faces, const MapBounds& maps);

    bool ready() const { return meshRead_ && colourRead_ && normalsRead_; }
    size_t faceCount() const { return faces_.size() / 3; }
    // The mesh's faces, three indices each.
    const std::vector<WORD>& faces() const { return faces_; }

    // Runs of consecutive faces, as the mesh holds them.
    struct Run {
        UINT first, count;
    };
    // The runs of faces that hold every face that can move a pixel of
    // `camera`'s view by half a level, the shell lit from `sunX`, `sunZ` (the
    // light direction of the planet's programs) with the glow exponent
    // `exponent` over the planet's lit surface.
    const std::vector<Run>& keptFaces(const CCamera& camera, float sunX, float sunZ, float exponent);

private:
    // What the programs give a vertex, at most, for the frame's eye and sun.
    struct Reach {
        float glowWeight, dayFactor, floor, lit;
    };
    void setMesh(std::vector<Vertex> vertices, std::vector<WORD> faces);
    void reachVertex(size_t index, const D3DXVECTOR3& eye);
    float largestStep(const Reach& most, float opacity) const;
    void keep(UINT face);

    std::vector<Vertex> vertices_;
    std::vector<WORD> faces_;
    // Each face's outward plane, for the side the eye is on.
    std::vector<D3DXVECTOR4> planes_;
    MapBounds maps_ = {};
    bool meshRead_ = false, colourRead_ = false, normalsRead_ = false;

    // One frame's work, kept to spare allocations.
    std::vector<D3DXVECTOR3> screen_; // x, y on the screen and the clip w
    std::vector<float> rays_;         // how far the ray through each vertex passes the centre, squared
    std::vector<Reach> reach_;
    std::vector<bool> reached_;
    std::vector<Run> runs_;
    D3DXVECTOR3 shellLight_{0, 0, 0}, sunPoint_{0, 0, 0}, surfaceLight_{0, 0, 0};
    float exponent_ = 0, faintGlow_ = 0, tiltCos_ = 0, tiltSin_ = 1;
};
