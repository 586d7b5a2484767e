// D3DXLoadSurfaceFromSurface for what the scene asks of it: a whole surface of
// DXT5 blocks decoded into a lockable A8R8G8B8 surface of the same size,
// unfiltered. Anything else is not implemented.
#include "d3dx/dxt5_decode.h"

#include <d3dx9.h>

namespace {

// Locks a whole surface, and unlocks it when done.
class LockedSurface {
public:
    LockedSurface(IDirect3DSurface9* surface, DWORD flags) : surface_(surface)
    {
        locked_ = SUCCEEDED(surface_->LockRect(&rect_, nullptr, flags));
    }
    ~LockedSurface()
    {
        if (locked_)
            surface_->UnlockRect();
    }
    LockedSurface(const LockedSurface&) = delete;
    LockedSurface& operator=(const LockedSurface&) = delete;

    explicit operator bool() const { return locked_; }
    uint8_t* bits() const { return static_cast<uint8_t*>(rect_.pBits); }
    size_t pitch() const { return static_cast<size_t>(rect_.Pitch); }

private:
    IDirect3DSurface9* surface_;
    D3DLOCKED_RECT rect_ = {};
    bool locked_ = false;
};

} // namespace

extern "C" HRESULT WINAPI D3DXLoadSurfaceFromSurface(IDirect3DSurface9* destsurface, const PALETTEENTRY* destpalette,
                                                     const RECT* destrect, IDirect3DSurface9* srcsurface,
                                                     const PALETTEENTRY* srcpalette, const RECT* srcrect,
                                                     DWORD filter, D3DCOLOR colorkey)
{
    if (!destsurface || !srcsurface)
        return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC to, from;
    if (FAILED(destsurface->GetDesc(&to)) || FAILED(srcsurface->GetDesc(&from)))
        return D3DERR_INVALIDCALL;
    if (destpalette || destrect || srcpalette || srcrect || filter != D3DX_FILTER_NONE || colorkey ||
        to.Width != from.Width || to.Height != from.Height || to.Format != D3DFMT_A8R8G8B8 ||
        from.Format != D3DFMT_DXT5)
        return E_NOTIMPL;

    LockedSurface source(srcsurface, D3DLOCK_READONLY);
    LockedSurface target(destsurface, 0);
    if (!source || !target)
        return D3DERR_INVALIDCALL;
    d3dx::decodeDxt5(source.bits(), source.pitch(), {target.bits(), to.Width, to.Height, target.pitch()});
    return D3D_OK;
}
