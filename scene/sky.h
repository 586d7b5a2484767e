// The star background: a large textured sphere seen from inside, carrying the
// star map with the band of the galaxy.
#pragma once

#include <d3d9.h>
#include <d3dx9mesh.h>

class CSky {
public:
    // Loads the star map at the detail level's size (1 to 3) and the sphere.
    // Reports nothing: what could not be made stays null.
    void Load(int detailLevel);
    // Draws the sphere with the star map; the caller has set the transforms
    // and switched off depth writes and blending. With `covered` (nothing in
    // front leaves any of it showing) the sphere is left out, and the sampler
    // states are set and left as when it is drawn.
    void Draw(bool covered = false);
    void Release();

    IDirect3DTexture9* skyTexture = nullptr;
    ID3DXMesh* skyMesh = nullptr;
};
