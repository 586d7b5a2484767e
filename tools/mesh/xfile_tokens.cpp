#include "tools/mesh/xfile_tokens.h"

XTokenWriter::XTokenWriter() { out_.text("xof 0303bin 0032"); }

void XTokenWriter::name(const std::string& name)
{
    token(kTokenName);
    out_.u32(uint32_t(name.size()));
    out_.text(name);
}

void XTokenWriter::guid(const Guid& guid)
{
    token(kTokenGuid);
    out_.u32(guid.data1);
    out_.u16(guid.data2);
    out_.u16(guid.data3);
    for (uint8_t b : guid.data4) out_.u8(b);
}

void XTokenWriter::integers(const std::vector<uint32_t>& values)
{
    token(kTokenIntegerList);
    out_.u32(uint32_t(values.size()));
    for (uint32_t v : values) out_.u32(v);
}

void XTokenWriter::floats(const std::vector<float>& values)
{
    token(kTokenFloatList);
    out_.u32(uint32_t(values.size()));
    for (float v : values) out_.f32(v);
}

void XTokenWriter::member(XToken type, const std::string& memberName)
{
    token(type);
    name(memberName);
    token(kTokenSemicolon);
}

void XTokenWriter::arrayMember(XToken type, const std::string& memberName, const std::string& count)
{
    token(kTokenArray);
    token(type);
    name(memberName);
    token(kTokenOpenBracket);
    name(count);
    token(kTokenCloseBracket);
    token(kTokenSemicolon);
}

void XTokenWriter::openRestriction()
{
    token(kTokenOpenBracket);
    token(kTokenDot);
    token(kTokenDot);
    token(kTokenDot);
    token(kTokenCloseBracket);
}

void XTokenWriter::openObject(const std::string& templateName)
{
    name(templateName);
    token(kTokenOpenBrace);
}

void XTokenWriter::openObject(const std::string& templateName, const std::string& objectName)
{
    name(templateName);
    name(objectName);
    token(kTokenOpenBrace);
}
