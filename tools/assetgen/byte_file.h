// Little-endian byte building and writing whole files, shared by the file
// format writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx::assetgen {

class Bytes {
public:
    void U8(int v) { data_.push_back(static_cast<uint8_t>(v)); }
    void U16(int v) {
        U8(v & 255);
        U8((v >> 8) & 255);
    }
    void U16BigEndian(int v) {
        U8((v >> 8) & 255);
        U8(v & 255);
    }
    void U32(uint32_t v) {
        U16(static_cast<int>(v & 0xFFFF));
        U16(static_cast<int>(v >> 16));
    }
    void Text(const std::string& s) {
        for (char ch : s) U8(static_cast<unsigned char>(ch));
    }
    // A fixed-width text field padded with zero bytes.
    void Padded(const std::string& s, size_t width) {
        for (size_t i = 0; i < width; ++i) U8(i < s.size() ? static_cast<unsigned char>(s[i]) : 0);
    }
    const std::vector<uint8_t>& Data() const { return data_; }
    size_t Size() const { return data_.size(); }

private:
    std::vector<uint8_t> data_;
};

// Writes the bytes to `path`, creating the folders above it. Throws
// std::runtime_error naming the file when it cannot be written.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteTextFile(const std::string& path, const std::string& text);

}  // namespace vx::assetgen
