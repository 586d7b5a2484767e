#include "d3dx/xfile_tokens.h"

#include <cstring>

namespace d3dx {

XTokenReader::XTokenReader(const uint8_t* data, size_t size, int floatBytes)
    : data_(data), size_(size), floatBytes_(floatBytes)
{
}

bool XTokenReader::readRaw(void* out, size_t bytes)
{
    if (bytes > size_ - position_)
        return false;
    std::memcpy(out, data_ + position_, bytes);
    position_ += bytes;
    return true;
}

bool XTokenReader::peek(XToken& token)
{
    uint16_t code;
    if (2 > size_ - position_)
        return false;
    std::memcpy(&code, data_ + position_, 2);
    token = static_cast<XToken>(code);
    return true;
}

void XTokenReader::dropList()
{
    // The list's size was checked against the data when it started, and listLeft_
    // never counts more values than remain, so this stays within the data.
    position_ += size_t(listLeft_) * (listKind_ == xtIntegerList ? 4 : floatBytes_);
    listLeft_ = 0;
}

bool XTokenReader::next(XToken& token)
{
    dropList();
    uint16_t code;
    if (!readRaw(&code, 2))
        return false;
    token = static_cast<XToken>(code);
    uint32_t count = 0;
    switch (token) {
    case xtName:
    case xtString:
        if (!readRaw(&count, 4) || count > size_ - position_)
            return false;
        name_.assign(reinterpret_cast<const char*>(data_ + position_), count);
        position_ += count;
        // A string is followed by the token that terminates it (comma or semicolon).
        return token == xtName || readRaw(&code, 2);
    case xtInteger:
        return readRaw(&integer_, 4);
    case xtGuid:
        return 16 <= size_ - position_ && (position_ += 16, true);
    case xtIntegerList:
    case xtFloatList: {
        if (!readRaw(&count, 4))
            return false;
        size_t itemBytes = token == xtIntegerList ? 4 : floatBytes_;
        if (count > (size_ - position_) / itemBytes)
            return false;
        listKind_ = token;
        listLeft_ = count;
        return true;
    }
    default:
        // Punctuation, keywords of template declarations: no payload.
        return true;
    }
}

bool XTokenReader::startNextList()
{
    XToken token;
    while (peek(token) && (token == xtComma || token == xtSemicolon))
        position_ += 2;
    if (!peek(token))
        return false;
    if (token == xtInteger) {
        // A lone integer token behaves as a list of one.
        if (6 > size_ - position_)
            return false;
        position_ += 2;
        listKind_ = xtIntegerList;
        listLeft_ = 1;
        return true;
    }
    if (token != xtIntegerList && token != xtFloatList)
        return false;
    // A list of no values where a value is due is malformed.
    return next(token) && listLeft_ > 0;
}

bool XTokenReader::readDword(uint32_t& value)
{
    if (listLeft_ == 0 && !startNextList())
        return false;
    if (listKind_ != xtIntegerList)
        return false;
    --listLeft_;
    return readRaw(&value, 4);
}

bool XTokenReader::readFloat(float& value)
{
    if (listLeft_ == 0 && !startNextList())
        return false;
    if (listKind_ != xtFloatList)
        return false;
    --listLeft_;
    if (floatBytes_ == 4)
        return readRaw(&value, 4);
    double wide;
    if (!readRaw(&wide, 8))
        return false;
    value = static_cast<float>(wide);
    return true;
}

bool XTokenReader::readFloats(float* values, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (!readFloat(values[i]))
            return false;
    return true;
}

} // namespace d3dx
