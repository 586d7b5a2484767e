#include "scene/sprite_reach.h"

#include <algorithm>
#include <cmath>

namespace {

// The distance from the picture's centre to its corners, in its widths.
const float cornerDistance = std::sqrt(0.5f);

BYTE channelOf(DWORD texel, int shift) { return static_cast<BYTE>(texel >> shift & 0xFF); }

// Whether a sample of at most `texel` in a channel and `alpha` in alpha, times
// the factor's `channel` and `factorAlpha`, can move a pixel: the stage's
// products come out rounded to 8 bits (a hair either way in the rounding
// allowed for), and the blend adds their product rounded, so it adds nothing
// only while that product stays under half a level; and the exact product
// stays under half a level too.
bool addsLight(BYTE texel, BYTE channel, BYTE alpha, BYTE factorAlpha)
{
    const float colour = texel * channel / 255.0f, weight = alpha * factorAlpha / 255.0f;
    const auto rounded = [](float value) { return std::floor(value + 0.51f); };
    return rounded(colour) * rounded(weight) >= 127.5f || colour * weight >= 127.0f;
}

} // namespace

void SpriteReach::measure(IDirect3DTexture9* picture)
{
    levels_.clear();
    read_ = false;
    if (!picture)
        return;
    D3DSURFACE_DESC top;
    if (FAILED(picture->GetLevelDesc(0, &top)) || top.Format != D3DFMT_A8R8G8B8)
        return;
    size_ = std::max(top.Width, top.Height);
    for (unsigned level = 0; level < picture->GetLevelCount(); ++level) {
        D3DSURFACE_DESC description;
        D3DLOCKED_RECT locked;
        if (FAILED(picture->GetLevelDesc(level, &description)) ||
            FAILED(picture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY))) {
            levels_.clear();
            return;
        }
        const int width = static_cast<int>(description.Width), height = static_cast<int>(description.Height);
        const auto texel = [&](int x, int y) {
            // The sampler wraps at the edges.
            x = (x + width) % width;
            y = (y + height) % height;
            return reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch)[x];
        };
        Level rings;
        // A bilinear sample lies in the cell between four texel centres and
        // is at most the brightest of them in each channel. Each cell counts
        // in the ring of its corner farthest from the centre.
        for (int y = -1; y < height; ++y) {
            for (int x = -1; x < width; ++x) {
                const DWORD corners[4] = {texel(x, y), texel(x + 1, y), texel(x, y + 1), texel(x + 1, y + 1)};
                const float farU = std::max(std::fabs((x + 0.5f) / width - 0.5f), std::fabs((x + 1.5f) / width - 0.5f));
                const float farV =
                    std::max(std::fabs((y + 0.5f) / height - 0.5f), std::fabs((y + 1.5f) / height - 0.5f));
                const float distance = std::sqrt(farU * farU + farV * farV);
                const int index = std::min(ringCount - 1, static_cast<int>(distance / cornerDistance * ringCount));
                Ring& ring = rings[index];
                for (DWORD corner : corners) {
                    ring.red = std::max(ring.red, channelOf(corner, 16));
                    ring.green = std::max(ring.green, channelOf(corner, 8));
                    ring.blue = std::max(ring.blue, channelOf(corner, 0));
                    ring.alpha = std::max(ring.alpha, channelOf(corner, 24));
                }
            }
        }
        picture->UnlockRect(level);
        levels_.push_back(rings);
    }
    read_ = true;
}

float SpriteReach::radius(unsigned first, unsigned last, DWORD factor) const
{
    if (!read_)
        return cornerDistance;
    const BYTE red = channelOf(factor, 16), green = channelOf(factor, 8), blue = channelOf(factor, 0);
    const BYTE alpha = channelOf(factor, 24);
    int outermost = -1;
    for (unsigned level = first; level <= last && level < levels_.size(); ++level) {
        for (int index = ringCount - 1; index > outermost; --index) {
            const Ring& ring = levels_[level][index];
            if (addsLight(ring.red, red, ring.alpha, alpha) || addsLight(ring.green, green, ring.alpha, alpha) ||
                addsLight(ring.blue, blue, ring.alpha, alpha)) {
                outermost = index;
                break;
            }
        }
    }
    return (outermost + 1) * cornerDistance / ringCount;
}
