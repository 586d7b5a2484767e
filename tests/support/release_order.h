// Notes the order in which COM objects are released. watch() routes an
// object's next Release through here by giving the object a copy of the
// start of its method table with Release replaced; that call puts the
// object's own table back, notes the object and releases it. Watch objects
// only just before the code under test releases them: until then no method
// but QueryInterface, AddRef and Release may be called on them.
#pragma once

#include <unknwn.h>

#include <vector>

class ReleaseOrder {
public:
    ReleaseOrder() = default;
    // Objects still watched get their own tables back.
    ~ReleaseOrder();
    ReleaseOrder(const ReleaseOrder&) = delete;
    ReleaseOrder& operator=(const ReleaseOrder&) = delete;

    // Null is ignored.
    void watch(IUnknown* object);

    std::vector<const void*> released;
};
