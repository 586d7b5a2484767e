// Little-endian byte assembly for the binary file formats, and file output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ByteWriter {
public:
    void u8(uint8_t v) { bytes_.push_back(v); }
    void u16(uint16_t v)
    {
        u8(uint8_t(v));
        u8(uint8_t(v >> 8));
    }
    void u32(uint32_t v)
    {
        u16(uint16_t(v));
        u16(uint16_t(v >> 16));
    }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void f32(float v);
    void text(const std::string& s)
    {
        for (char c : s) u8(uint8_t(c));
    }
    void append(const std::vector<uint8_t>& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    void zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }

    size_t size() const { return bytes_.size(); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t>& bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Writes the bytes to the file, replacing it; exits the program with a
// message when that fails (a generator has nothing sensible to fall back to).
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Reads a whole file; exits with a message when it cannot.
std::vector<uint8_t> readFile(const std::string& path);

[[noreturn]] void fail(const std::string& message);
