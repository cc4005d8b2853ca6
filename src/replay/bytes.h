// Little helpers for the replay file: variable-length numbers (seven bits a
// byte, low bits first), strings with their length in front, and a reader
// that never reads past the end it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vx::replay {

class ByteWriter {
public:
    void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void Uint(uint64_t v) {
        while (v >= 0x80) {
            U8(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        U8(static_cast<uint8_t>(v));
    }
    // Small negative numbers stay short: 0, -1, 1, -2, ... become 0, 1, 2, 3, ...
    void Int(int64_t v) { Uint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
    void Text(std::string_view s) {
        Uint(s.size());
        out_.append(s);
    }
    void Fixed32(uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Raw(std::string_view s) { out_.append(s); }
    const std::string& Bytes() const { return out_; }
    size_t Size() const { return out_.size(); }

private:
    std::string out_;
};

// Every read reports false once the bytes run out (the file was cut short)
// or a number does not fit; the reader then stays failed.
class ByteReader {
public:
    explicit ByteReader(std::string_view in) : in_(in) {}

    bool U8(uint8_t& v) {
        if (!ok_) return false;
        if (pos_ >= in_.size()) return Short();
        v = static_cast<uint8_t>(in_[pos_++]);
        return true;
    }
    bool Uint(uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b = 0;
            if (!U8(b)) return false;
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
        return ok_ = false;  // more than ten bytes: not a number of ours
    }
    bool Int(int64_t& v) {
        uint64_t u = 0;
        if (!Uint(u)) return false;
        v = static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
        return true;
    }
    // A number that must lie in lo..hi; anything else fails the reader.
    template <typename T>
    bool IntIn(T& out, int64_t lo, int64_t hi) {
        int64_t v = 0;
        if (!Int(v) || v < lo || v > hi) return ok_ = false;
        out = static_cast<T>(v);
        return true;
    }
    bool Text(std::string& s, size_t maxLen) {
        uint64_t n = 0;
        if (!Uint(n) || n > maxLen) return ok_ = false;
        if (n > in_.size() - pos_) return Short();
        s.assign(in_.substr(pos_, n));
        pos_ += n;
        return true;
    }
    bool Fixed32(uint32_t& v) {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b = 0;
            if (!U8(b)) return false;
            v |= static_cast<uint32_t>(b) << (8 * i);
        }
        return true;
    }
    bool Ok() const { return ok_; }
    // The failure was running out of bytes (rather than a bad value).
    bool CutShort() const { return short_; }
    size_t Pos() const { return pos_; }
    bool AtEnd() const { return pos_ == in_.size(); }
    void Fail() { ok_ = false; }

private:
    std::string_view in_;
    size_t pos_ = 0;
    bool ok_ = true;
    bool short_ = false;

    bool Short() {
        short_ = true;
        return ok_ = false;
    }
};

// CRC-32 (the common polynomial 0xEDB88320, zlib's), for the checksum at the end.
uint32_t Crc32(std::string_view bytes);

}  // namespace vx::replay
