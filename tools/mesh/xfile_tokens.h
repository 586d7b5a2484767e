// The binary token encoding of DirectX .x files ("xof 0303bin 0032"):
// templates and data objects written as a stream of 16-bit tokens with their
// records, little-endian, floats in 32 bits.
#pragma once

#include "tools/lib/byte_writer.h"

#include <cstdint>
#include <string>
#include <vector>

enum XToken : uint16_t {
    kTokenName = 1,
    kTokenGuid = 5,
    kTokenIntegerList = 6,
    kTokenFloatList = 7,
    kTokenOpenBrace = 10,
    kTokenCloseBrace = 11,
    kTokenOpenBracket = 14,
    kTokenCloseBracket = 15,
    kTokenDot = 18,
    kTokenSemicolon = 20,
    kTokenTemplate = 31,
    kTokenDword = 41,
    kTokenFloat = 42,
    kTokenString = 49,  // LPSTR, the STRING of the template text
    kTokenArray = 52,
};

struct Guid {
    uint32_t data1;
    uint16_t data2, data3;
    uint8_t data4[8];
};

class XTokenWriter {
public:
    XTokenWriter();  // starts with the file header

    void token(XToken t) { out_.u16(t); }
    void name(const std::string& name);
    void guid(const Guid& guid);
    void integers(const std::vector<uint32_t>& values);
    void floats(const std::vector<float>& values);

    // Template members: `type name;` and `array type name[count];`.
    void member(XToken type, const std::string& name);
    void arrayMember(XToken type, const std::string& name, const std::string& count);
    // `[...]`: the template accepts any child objects.
    void openRestriction();

    // A data object: `Template {`, or `Template name {` with a name token even
    // when the name is empty; close it with token(kTokenCloseBrace).
    void openObject(const std::string& templateName);
    void openObject(const std::string& templateName, const std::string& objectName);

    const std::vector<uint8_t>& bytes() const { return out_.bytes(); }

private:
    ByteWriter out_;
};
