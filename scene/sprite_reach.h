// How far out from its centre an additive sprite's picture can still add
// light: beyond that radius every texel of the mip levels the sprite samples
// is too dark, at the sprite's colour and alpha, to move a pixel by half a
// grey level, so the rasteriser need not shade it.
#pragma once

#include <d3d9.h>

#include <array>
#include <vector>

class SpriteReach {
public:
    // Reads every level of `picture` (A8R8G8B8). A picture that cannot be
    // read reaches the quad's corners.
    void measure(IDirect3DTexture9* picture);

    // The radius, in the picture's widths from its centre, beyond which no
    // filtered sample of levels `first` to `last` drawn with the texture
    // factor `factor` (alpha << 24 | rgb) adds half a grey level.
    float radius(unsigned first, unsigned last, DWORD factor) const;

    unsigned levelCount() const { return static_cast<unsigned>(levels_.size()); }
    // The widest side of the first level, in texels.
    unsigned size() const { return size_; }

    // Rings of equal width from the centre out to the quad's corners.
    static constexpr int ringCount = 128;

private:
    // The brightest value of each channel any sample in the ring can take.
    struct Ring {
        BYTE red = 0, green = 0, blue = 0, alpha = 0;
    };
    using Level = std::array<Ring, ringCount>;
    std::vector<Level> levels_;
    unsigned size_ = 0;
    bool read_ = false;
};
