// The IUnknown part that the Direct3D proxies share: a reference count of
// their own (the last Release deletes the proxy) and only the interfaces the
// proxy implements itself, since handing out the real object's others would
// let calls slip past it.
#pragma once

#include <unknwn.h>

template <typename Interface, typename... Bases> class ProxyUnknown : public Interface {
public:
    ProxyUnknown() = default;
    virtual ~ProxyUnknown() = default;
    ProxyUnknown(const ProxyUnknown&) = delete;
    ProxyUnknown& operator=(const ProxyUnknown&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualGUID(iid, __uuidof(IUnknown)) || IsEqualGUID(iid, __uuidof(Interface))
            || (IsEqualGUID(iid, __uuidof(Bases)) || ...)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

private:
    ULONG references_ = 1;
};
