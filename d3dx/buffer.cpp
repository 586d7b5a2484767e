#include "d3dx/buffer.h"

#include "d3dx/com_object.h"

#include <cstring>
#include <new>

namespace d3dx {
namespace {

class Buffer final : public ComObject<ID3DXBuffer> {
public:
    Buffer(BYTE* bytes, DWORD size) : bytes_(bytes), size_(size) {}
    ~Buffer() override { delete[] bytes_; }

    STDMETHODIMP QueryInterface(REFIID riid, void** out) override
    {
        return queryInterface(riid, out, {&IID_ID3DXBuffer});
    }
    STDMETHODIMP_(void*) GetBufferPointer() override { return bytes_; }
    STDMETHODIMP_(DWORD) GetBufferSize() override { return size_; }

private:
    BYTE* bytes_;
    DWORD size_;
};

} // namespace

ID3DXBuffer* createBuffer(const void* data, DWORD size)
{
    // Never a null pointer, even for an empty buffer: callers may read GetBufferPointer.
    BYTE* bytes = new (std::nothrow) BYTE[size ? size : 1]();
    if (!bytes)
        return nullptr;
    if (data && size)
        std::memcpy(bytes, data, size);
    Buffer* buffer = new (std::nothrow) Buffer(bytes, size);
    if (!buffer)
        delete[] bytes;
    return buffer;
}

ID3DXBuffer* createTextBuffer(const std::string& text)
{
    return createBuffer(text.c_str(), static_cast<DWORD>(text.size() + 1));
}

} // namespace d3dx

HRESULT WINAPI D3DXCreateBuffer(DWORD size, ID3DXBuffer** buffer)
{
    if (!buffer)
        return D3DERR_INVALIDCALL;
    *buffer = d3dx::createBuffer(nullptr, size);
    return *buffer ? D3D_OK : E_OUTOFMEMORY;
}
