// A built program opened as a data file, so tests can read the resources it
// carries exactly as the system stores them (type, identifier, language).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class ResourceImage {
public:
    explicit ResourceImage(const std::string& path);
    ~ResourceImage();
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    HMODULE module() const { return module_; }
    explicit operator bool() const { return module_ != nullptr; }

    // The bytes of the resource (by number or name) in exactly this language;
    // empty when absent.
    std::vector<uint8_t> bytes(LPCSTR type, int id, WORD language) const;
    std::vector<uint8_t> bytes(LPCSTR type, LPCSTR name, WORD language) const;
    // Every language the resource is stored in.
    std::vector<WORD> languages(LPCSTR type, int id) const;
    std::vector<WORD> languages(LPCSTR type, LPCSTR name) const;
    // Every numeric identifier of a type (named ones as -1).
    std::vector<int> ids(LPCSTR type) const;

private:
    HMODULE module_ = nullptr;
};

// Little-endian fields of resource data.
inline uint16_t readU16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b.at(at) | b.at(at + 1) << 8); }
inline uint32_t readU32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(readU16(b, at)) | uint32_t(readU16(b, at + 2)) << 16;
}
inline int32_t readI32(const std::vector<uint8_t>& b, size_t at) { return int32_t(readU32(b, at)); }

constexpr WORD kRussian = 1049;
constexpr WORD kEnglish = 1033;

// Paths of the two programs whose resources the tests check (set by the build).
const char* rendererImagePath();
const char* launcherImagePath();
