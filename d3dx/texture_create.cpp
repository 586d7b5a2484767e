#include "d3dx/texture_create.h"

#include "d3dx/com_release.h"

#include <memory>

namespace d3dx {

namespace {

using TexturePointer = std::unique_ptr<IDirect3DTexture9, ComRelease>;

HRESULT createTexture(IDirect3DDevice9* device, const TextureShape& shape, D3DPOOL pool, TexturePointer& texture)
{
    IDirect3DTexture9* created = nullptr;
    HRESULT result =
        device->CreateTexture(shape.width, shape.height, shape.levels, 0, shape.format, pool, &created, nullptr);
    texture.reset(SUCCEEDED(result) ? created : nullptr);
    return SUCCEEDED(result) && !created ? E_FAIL : result;
}

// Locks every level for writing and unlocks them again, however the filling ends.
class LockedLevels {
public:
    explicit LockedLevels(IDirect3DTexture9* texture) : texture_(texture) {}
    ~LockedLevels()
    {
        for (DWORD level = 0; level < levels_.size(); ++level)
            texture_->UnlockRect(level);
    }
    LockedLevels(const LockedLevels&) = delete;
    LockedLevels& operator=(const LockedLevels&) = delete;

    HRESULT lock()
    {
        levels_.reserve(texture_->GetLevelCount());
        for (DWORD level = 0; level < texture_->GetLevelCount(); ++level) {
            D3DSURFACE_DESC description;
            D3DLOCKED_RECT locked;
            HRESULT result = texture_->GetLevelDesc(level, &description);
            if (SUCCEEDED(result))
                result = texture_->LockRect(level, &locked, nullptr, 0);
            if (FAILED(result))
                return result;
            levels_.push_back({static_cast<uint8_t*>(locked.pBits), size_t(locked.Pitch), description.Width,
                               description.Height});
        }
        return D3D_OK;
    }

    const std::vector<TargetLevel>& levels() const { return levels_; }

private:
    IDirect3DTexture9* texture_;
    std::vector<TargetLevel> levels_;
};

HRESULT fillTexture(IDirect3DTexture9* texture, const std::function<bool(const std::vector<TargetLevel>&)>& fill)
{
    LockedLevels locked(texture);
    HRESULT result = locked.lock();
    if (FAILED(result))
        return result;
    return fill(locked.levels()) ? D3D_OK : E_OUTOFMEMORY;
}

} // namespace

HRESULT createFilledTexture(IDirect3DDevice9* device, const TextureShape& shape, D3DPOOL pool,
                            const std::function<bool(const std::vector<TargetLevel>&)>& fill,
                            IDirect3DTexture9** texture)
{
    bool staged = pool == D3DPOOL_DEFAULT;
    TexturePointer written;
    HRESULT result = createTexture(device, shape, staged ? D3DPOOL_SYSTEMMEM : pool, written);
    if (SUCCEEDED(result))
        result = fillTexture(written.get(), fill);
    if (FAILED(result))
        return result;
    if (staged) {
        TexturePointer final;
        result = createTexture(device, shape, D3DPOOL_DEFAULT, final);
        if (SUCCEEDED(result))
            result = device->UpdateTexture(written.get(), final.get());
        if (FAILED(result))
            return result;
        written = std::move(final);
    }
    *texture = written.release();
    return D3D_OK;
}

} // namespace d3dx
