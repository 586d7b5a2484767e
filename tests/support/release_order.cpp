#include "tests/support/release_order.h"

#include <map>

namespace {

// QueryInterface, AddRef, Release: the start of every COM method table.
constexpr int unknownMethods = 3;
constexpr int releaseMethod = 2;

struct Watched {
    void** table;
    void* copy[unknownMethods];
    ReleaseOrder* order;
};

std::map<IUnknown*, Watched>& watched()
{
    static std::map<IUnknown*, Watched> objects;
    return objects;
}

void*** tableOf(IUnknown* object)
{
    return reinterpret_cast<void***>(object);
}

ULONG STDMETHODCALLTYPE notedRelease(IUnknown* object)
{
    const auto found = watched().find(object);
    *tableOf(object) = found->second.table;
    found->second.order->released.push_back(object);
    watched().erase(found);
    return object->Release();
}

} // namespace

ReleaseOrder::~ReleaseOrder()
{
    for (auto it = watched().begin(); it != watched().end();) {
        if (it->second.order == this) {
            *tableOf(it->first) = it->second.table;
            it = watched().erase(it);
        } else {
            ++it;
        }
    }
}

void ReleaseOrder::watch(IUnknown* object)
{
    if (!object || watched().count(object))
        return;
    Watched& entry = watched()[object];
    entry.table = *tableOf(object);
    entry.order = this;
    for (int method = 0; method < unknownMethods; ++method)
        entry.copy[method] = entry.table[method];
    entry.copy[releaseMethod] = reinterpret_cast<void*>(&notedRelease);
    *tableOf(object) = entry.copy;
}
