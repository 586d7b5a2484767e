// Releasing COM objects, written once for the library and its users: a
// deleter for objects a std::unique_ptr holds, and a release that clears the
// owner's pointer so nothing can reach the object afterwards.
#pragma once

#include <unknwn.h>

struct ComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};

// Releases `object` if there is one and sets it to null.
template <typename Interface>
void releaseAndClear(Interface*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}
