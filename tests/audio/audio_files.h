// Tiny sound files built byte by byte, so the audio tests need no data from
// outside.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vx::test {

using Bytes = std::vector<uint8_t>;

inline void PutLe(Bytes& b, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutBe(Bytes& b, uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutText(Bytes& b, const std::string& s, size_t width) {
    for (size_t i = 0; i < width; ++i) b.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
}

// 16-bit PCM, `channels` interleaved values per frame.
inline Bytes MakeWav(int rate, int channels, const std::vector<int16_t>& values) {
    const uint32_t dataBytes = static_cast<uint32_t>(values.size() * 2);
    Bytes b;
    PutText(b, "RIFF", 4);
    PutLe(b, 36 + dataBytes, 4);  // size of everything after this field
    PutText(b, "WAVE", 4);
    PutText(b, "fmt ", 4);
    PutLe(b, 16, 4);                  // fmt chunk size
    PutLe(b, 1, 2);                   // PCM
    PutLe(b, channels, 2);
    PutLe(b, rate, 4);
    PutLe(b, rate * channels * 2, 4); // bytes per second
    PutLe(b, channels * 2, 2);        // block align
    PutLe(b, 16, 2);                  // bits per value
    PutText(b, "data", 4);
    PutLe(b, dataBytes, 4);
    for (int16_t v : values) PutLe(b, static_cast<uint16_t>(v), 2);
    return b;
}

// A four-channel module: one looped 8-bit square-wave sample, three notes
// at speed 3, and a pattern break after row 15 that ends the song after
// 16 rows x 3 ticks x 20 ms = 0.96 s.
inline Bytes MakeMod() {
    constexpr int kSampleWords = 16;
    Bytes b;
    PutText(b, "vxtest", 20);                  // song title
    for (int s = 0; s < 31; ++s) {
        PutText(b, s == 0 ? "square" : "", 22);  // sample name
        PutBe(b, s == 0 ? kSampleWords : 0, 2);  // length in words
        b.push_back(0);                          // finetune
        b.push_back(s == 0 ? 64 : 0);            // volume
        PutBe(b, 0, 2);                          // loop start in words
        PutBe(b, s == 0 ? kSampleWords : 1, 2);  // loop length in words (1 = none)
    }
    b.push_back(1);    // orders in the song
    b.push_back(127);  // restart byte
    for (int i = 0; i < 128; ++i) b.push_back(0);  // order table: pattern 0
    PutText(b, "M.K.", 4);

    // Cell: sample high nibble | period (12 bits), sample low nibble | effect, parameter.
    auto cell = [&](int sample, int period, int effect, int param) {
        b.push_back(static_cast<uint8_t>((sample & 0xF0) | (period >> 8)));
        b.push_back(static_cast<uint8_t>(period & 0xFF));
        b.push_back(static_cast<uint8_t>(((sample & 0x0F) << 4) | effect));
        b.push_back(static_cast<uint8_t>(param));
    };
    for (int row = 0; row < 64; ++row) {
        for (int ch = 0; ch < 4; ++ch) {
            if (row == 0 && ch == 0) cell(1, 428, 0xF, 3);       // C-2, speed 3
            else if (row == 4 && ch == 1) cell(1, 214, 0, 0);    // C-3
            else if (row == 8 && ch == 2) cell(1, 320, 0, 0);    // F-2
            else if (row == 15 && ch == 3) cell(0, 0, 0xD, 0);   // pattern break
            else cell(0, 0, 0, 0);
        }
    }
    for (int i = 0; i < kSampleWords * 2; ++i) b.push_back(i < kSampleWords ? 100 : static_cast<uint8_t>(-100));
    return b;
}

// A folder of this test process's own, removed at the end.
class TempFolder {
public:
    TempFolder()
        : path_(std::filesystem::path(testing::TempDir()) /
                ("vx_audio_" + std::to_string(getpid()) + "_" + std::to_string(counter()++))) {
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string Write(const std::string& name, const Bytes& bytes) const {
        const auto file = path_ / name;
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }
    std::string PathOf(const std::string& name) const { return (path_ / name).string(); }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path_;
};

}  // namespace vx::test
