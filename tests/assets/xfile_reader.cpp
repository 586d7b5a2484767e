#include "tests/assets/xfile_reader.h"

#include <zlib.h>

#include <cstring>

namespace {

uint32_t u32At(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

bool inflateBlocks(const std::vector<uint8_t>& file, XFile& x)
{
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) return false;
    size_t at = 20;
    bool ok = true;
    while (ok && at < file.size()) {
        if (at + 6 > file.size()) {
            x.error = "truncated block header";
            ok = false;
            break;
        }
        uint16_t plain = uint16_t(file[at] | file[at + 1] << 8), packed = uint16_t(file[at + 2] | file[at + 3] << 8);
        if (packed < 2 || at + 4 + packed > file.size() || file[at + 4] != 'C' || file[at + 5] != 'K') {
            x.error = "bad block at " + std::to_string(at);
            ok = false;
            break;
        }
        x.blockSizes.push_back(plain);
        size_t start = x.uncompressed.size();
        size_t history = std::min<size_t>(start, 32768);
        x.uncompressed.resize(start + plain);
        inflateReset(&stream);
        if (history) inflateSetDictionary(&stream, &x.uncompressed[start - history], uInt(history));
        stream.next_in = const_cast<Bytef*>(&file[at + 6]);
        stream.avail_in = packed - 2;
        stream.next_out = &x.uncompressed[start];
        stream.avail_out = plain;
        if (inflate(&stream, Z_FINISH) != Z_STREAM_END || stream.avail_out != 0 || stream.avail_in != 0) {
            x.error = "block " + std::to_string(x.blockSizes.size()) + " does not inflate to its size";
            ok = false;
        }
        at += 4 + packed;
    }
    inflateEnd(&stream);
    return ok;
}

class TokenParser {
public:
    TokenParser(const std::vector<uint8_t>& data, XFile& x) : data_(data), x_(x) {}

    void parseFile()
    {
        while (ok() && at_ < data_.size()) {
            uint16_t token = peek();
            if (token == 31) {
                parseTemplate();
            } else if (token == 1) {
                x_.objects.push_back(parseObject());
            } else {
                fault("unexpected token at top level");
            }
        }
    }

private:
    bool ok() const { return x_.error.empty(); }
    void fault(const std::string& what)
    {
        if (ok()) x_.error = what + " at " + std::to_string(at_);
    }
    bool has(size_t n)
    {
        if (at_ + n <= data_.size()) return true;
        fault("truncated");
        return false;
    }
    uint16_t peek() { return has(2) ? uint16_t(data_[at_] | data_[at_ + 1] << 8) : 0; }
    uint16_t next()
    {
        uint16_t t = peek();
        if (ok()) at_ += 2;
        return t;
    }
    uint32_t dword()
    {
        if (!has(4)) return 0;
        uint32_t v = u32At(data_, at_);
        at_ += 4;
        return v;
    }
    std::string name()
    {
        if (next() != 1) fault("name expected");
        uint32_t n = dword();
        if (!has(n)) return {};
        std::string s(data_.begin() + long(at_), data_.begin() + long(at_ + n));
        at_ += n;
        return s;
    }

    // Templates are only declared: their names are kept, their bodies skipped.
    void parseTemplate()
    {
        next();
        x_.templates.push_back(name());
        int depth = 0;
        while (ok()) {
            uint16_t t = next();
            if (t == 1) {
                at_ -= 2;
                name();
            } else if (t == 5) {
                if (has(16)) at_ += 16;
            } else if (t == 3) {
                dword();
            } else if (t == 10) {
                ++depth;
            } else if (t == 11 && --depth == 0) {
                return;
            }
        }
    }

    XObject parseObject()
    {
        XObject object;
        object.type = name();
        if (peek() == 1) object.name = name();
        if (next() != 10) fault("{ expected");
        if (peek() == 5) {
            next();
            if (has(16)) at_ += 16;
        }
        while (ok()) {
            uint16_t t = peek();
            if (t == 11) {
                next();
                break;
            }
            if (t == 1) {
                object.children.push_back(parseObject());
            } else if (t == 6 || t == 7) {
                next();
                uint32_t n = dword();
                if (!has(size_t(n) * 4)) break;
                for (uint32_t i = 0; i < n; ++i) {
                    uint32_t v = dword();
                    if (t == 6) {
                        object.integers.push_back(v);
                    } else {
                        float f;
                        std::memcpy(&f, &v, 4);
                        object.floats.push_back(f);
                    }
                }
            } else {
                fault("unexpected token " + std::to_string(t) + " in object");
            }
        }
        return object;
    }

    const std::vector<uint8_t>& data_;
    XFile& x_;
    size_t at_ = 0;
};

}  // namespace

const XObject* XObject::child(const std::string& childType) const
{
    for (const XObject& c : children) {
        if (c.type == childType) return &c;
    }
    return nullptr;
}

XFile readCompressedXFile(const std::vector<uint8_t>& file)
{
    XFile x;
    if (file.size() < 20 || std::memcmp(file.data(), "xof 0303bzip0032", 16) != 0) {
        x.error = "not a compressed binary .x file";
        return x;
    }
    x.declaredSize = u32At(file, 16);
    if (!inflateBlocks(file, x)) return x;
    TokenParser(x.uncompressed, x).parseFile();
    return x;
}
