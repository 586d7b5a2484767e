// The binary token stream of .x files ("xof 0303bin 0032"): 16-bit token codes,
// some followed by a payload. Every read is bounded by the data; a token that
// would run past the end is an error, never a read past the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace d3dx {

enum XToken : uint16_t {
    xtNone = 0,
    xtName = 1,
    xtString = 2,
    xtInteger = 3,
    xtGuid = 5,
    xtIntegerList = 6,
    xtFloatList = 7,
    xtOpenBrace = 10,
    xtCloseBrace = 11,
    xtComma = 19,
    xtSemicolon = 20,
    xtTemplate = 31,
};

class XTokenReader {
public:
    // `floatBytes` is 4 or 8, as the header's float size says.
    XTokenReader(const uint8_t* data, size_t size, int floatBytes);

    bool atEnd() const { return position_ == size_; }
    size_t bytesLeft() const { return size_ - position_; }

    // Reads the next token and its payload; false at the end or on a malformed token.
    // After it: name() for xtName and xtString, integer() for xtInteger; lists are
    // left pending for the value reads below.
    bool next(XToken& token);
    // The next token without consuming it.
    bool peek(XToken& token);
    const std::string& name() const { return name_; }
    uint32_t integer() const { return integer_; }

    // Data values, which the format packs into integer and float lists of any
    // length; separators between them are skipped. False when the next value is
    // missing or of the other kind, or when the next list holds no values.
    bool readDword(uint32_t& value);
    bool readFloat(float& value);
    bool readFloats(float* values, size_t count);
    // Skips whatever is left of the current list.
    void dropList();

private:
    bool readRaw(void* out, size_t bytes);
    bool startNextList();

    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
    int floatBytes_;
    std::string name_;
    uint32_t integer_ = 0;
    XToken listKind_ = xtNone;
    uint32_t listLeft_ = 0;
};

} // namespace d3dx
