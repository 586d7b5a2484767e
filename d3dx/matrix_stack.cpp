// D3DXCreateMatrixStack: a stack of matrices whose bottom entry starts as the
// identity. The scene places its quads with Push, Translate, RotateAxisLocal, GetTop
// and Pop; methods nothing here uses answer E_NOTIMPL.
#include <initguid.h>

#include <d3dx9math.h>

#include <new>
#include <vector>

namespace {

class MatrixStack final : public ID3DXMatrixStack {
public:
    MatrixStack() : entries_(1) { D3DXMatrixIdentity(&entries_.back()); }

    STDMETHOD(QueryInterface)(REFIID riid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_ID3DXMatrixStack)) {
            AddRef();
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }

    STDMETHOD_(ULONG, AddRef)() override { return ULONG(InterlockedIncrement(&references_)); }

    STDMETHOD_(ULONG, Release)() override
    {
        LONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return ULONG(left);
    }

    STDMETHOD(Push)() override
    {
        try {
            entries_.push_back(entries_.back());
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

    // The bottom entry stays: popping it is ignored, as D3DX does.
    STDMETHOD(Pop)() override
    {
        if (entries_.size() > 1)
            entries_.pop_back();
        return S_OK;
    }

    STDMETHOD(LoadIdentity)() override
    {
        D3DXMatrixIdentity(&entries_.back());
        return S_OK;
    }

    // top = top * translation: the translation applies after what the top already does.
    STDMETHOD(Translate)(FLOAT x, FLOAT y, FLOAT z) override
    {
        D3DXMATRIX translation;
        D3DXMatrixTranslation(&translation, x, y, z);
        D3DXMatrixMultiply(&entries_.back(), &entries_.back(), &translation);
        return S_OK;
    }

    // top = rotation * top: the rotation applies first, in the top's local frame.
    STDMETHOD(RotateAxisLocal)(const D3DXVECTOR3* pV, FLOAT angle) override
    {
        if (!pV)
            return D3DERR_INVALIDCALL;
        D3DXMATRIX rotation;
        D3DXMatrixRotationAxis(&rotation, pV, angle);
        D3DXMatrixMultiply(&entries_.back(), &rotation, &entries_.back());
        return S_OK;
    }

    STDMETHOD_(D3DXMATRIX*, GetTop)() override { return &entries_.back(); }

    STDMETHOD(LoadMatrix)(const D3DXMATRIX*) override { return E_NOTIMPL; }
    STDMETHOD(MultMatrix)(const D3DXMATRIX*) override { return E_NOTIMPL; }
    STDMETHOD(MultMatrixLocal)(const D3DXMATRIX*) override { return E_NOTIMPL; }
    STDMETHOD(RotateAxis)(const D3DXVECTOR3*, FLOAT) override { return E_NOTIMPL; }
    STDMETHOD(RotateYawPitchRoll)(FLOAT, FLOAT, FLOAT) override { return E_NOTIMPL; }
    STDMETHOD(RotateYawPitchRollLocal)(FLOAT, FLOAT, FLOAT) override { return E_NOTIMPL; }
    STDMETHOD(Scale)(FLOAT, FLOAT, FLOAT) override { return E_NOTIMPL; }
    STDMETHOD(ScaleLocal)(FLOAT, FLOAT, FLOAT) override { return E_NOTIMPL; }
    STDMETHOD(TranslateLocal)(FLOAT, FLOAT, FLOAT) override { return E_NOTIMPL; }

private:
    ~MatrixStack() = default;

    LONG references_ = 1;
    std::vector<D3DXMATRIX> entries_; // the top is the last
};

} // namespace

extern "C" HRESULT WINAPI D3DXCreateMatrixStack(DWORD /*flags: reserved*/, ID3DXMatrixStack** stack)
{
    if (!stack)
        return D3DERR_INVALIDCALL;
    *stack = new (std::nothrow) MatrixStack;
    return *stack ? S_OK : E_OUTOFMEMORY;
}
