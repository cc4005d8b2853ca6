// Picture files written byte by byte for the loader and font tests.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "render/image_codec.h"

namespace vx::fixtures {

// The file name alone, as a font description names its page.
inline std::string PageName(const std::string& name) {
    return "vx_pictures_" + std::to_string(::getpid()) + "_" + name;
}

// ctest runs each test in its own process, several at once: the process id
// keeps their files apart.
inline std::string TempFile(const std::string& name) {
    return testing::TempDir() + PageName(name);
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline void Put16(Bytes& b, int v) {
    b.push_back(v & 255);
    b.push_back((v >> 8) & 255);
}
inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// An 18-byte TGA header followed by a 2-byte identification field.
inline Bytes TgaHeader(int type, int colourMap, int width, int height, int bits, int descriptor) {
    Bytes b = {2, static_cast<uint8_t>(colourMap), static_cast<uint8_t>(type)};
    b.insert(b.end(), 5, 0);  // colour map description
    Put16(b, 0);              // x origin
    Put16(b, 0);              // y origin
    Put16(b, width);
    Put16(b, height);
    b.push_back(bits);
    b.push_back(descriptor);
    b.push_back('i');  // the identification field, skipped
    b.push_back('d');
    return b;
}

inline void PutTexel(Bytes& b, Colour c, int bits) {
    b.push_back((c >> 16) & 255);  // blue, green, red, alpha
    b.push_back((c >> 8) & 255);
    b.push_back(c & 255);
    if (bits == 32) b.push_back(c >> 24);
}

// An uncompressed top-down TGA of the given texels.
inline Bytes Tga(int width, int height, int bits, const std::vector<Colour>& texels) {
    Bytes b = TgaHeader(2, 0, width, height, bits, 0x20 | (bits == 32 ? 8 : 0));
    for (Colour c : texels) PutTexel(b, c, bits);
    return b;
}

}  // namespace vx::fixtures
