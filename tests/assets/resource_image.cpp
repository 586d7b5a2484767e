#include "tests/assets/resource_image.h"

ResourceImage::ResourceImage(const std::string& path) :
    module_(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE))
{
}

ResourceImage::~ResourceImage()
{
    if (module_) FreeLibrary(module_);
}

std::vector<uint8_t> ResourceImage::bytes(LPCSTR type, int id, WORD language) const
{
    return bytes(type, MAKEINTRESOURCEA(id), language);
}

std::vector<uint8_t> ResourceImage::bytes(LPCSTR type, LPCSTR name, WORD language) const
{
    HRSRC info = FindResourceExA(module_, type, name, language);
    if (!info) return {};
    HGLOBAL handle = LoadResource(module_, info);
    auto* data = static_cast<const uint8_t*>(handle ? LockResource(handle) : nullptr);
    if (!data) return {};
    return std::vector<uint8_t>(data, data + SizeofResource(module_, info));
}

std::vector<WORD> ResourceImage::languages(LPCSTR type, int id) const
{
    return languages(type, MAKEINTRESOURCEA(id));
}

std::vector<WORD> ResourceImage::languages(LPCSTR type, LPCSTR name) const
{
    std::vector<WORD> found;
    EnumResourceLanguagesA(
        module_, type, name,
        [](HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR list) -> BOOL {
            reinterpret_cast<std::vector<WORD>*>(list)->push_back(language);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&found));
    return found;
}

std::vector<int> ResourceImage::ids(LPCSTR type) const
{
    std::vector<int> found;
    EnumResourceNamesA(
        module_, type,
        [](HMODULE, LPCSTR, LPSTR name, LONG_PTR list) -> BOOL {
            reinterpret_cast<std::vector<int>*>(list)->push_back(IS_INTRESOURCE(name) ? int(LOWORD(name)) : -1);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&found));
    return found;
}

const char* rendererImagePath() { return QM_RENDERER_IMAGE; }
const char* launcherImagePath() { return QM_LAUNCHER_IMAGE; }
