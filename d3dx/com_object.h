// Reference counting and interface lookup shared by our COM objects.
#pragma once

#include <windows.h>

#include <initializer_list>

namespace d3dx {

template <typename Interface>
class ComObject : public Interface {
public:
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&references_); }
    STDMETHODIMP_(ULONG) Release() override
    {
        ULONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return left;
    }

protected:
    // Appended after the interface's own entries, so the COM layout stays intact.
    virtual ~ComObject() = default;

    // QueryInterface for IUnknown and the listed interfaces.
    HRESULT queryInterface(REFIID riid, void** out, std::initializer_list<const IID*> ids)
    {
        if (!out)
            return E_POINTER;
        bool known = IsEqualGUID(riid, IID_IUnknown);
        for (const IID* id : ids)
            known = known || IsEqualGUID(riid, *id);
        if (!known) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *out = this;
        return S_OK;
    }

private:
    LONG references_ = 1;
};

} // namespace d3dx
