// Four-channel tracker modules in the "M.K." layout: 31 sample slots, an
// order list of up to 128 patterns, 64 rows of four channels each.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vx::assetgen {

inline constexpr int kModChannels = 4;
inline constexpr int kModRows = 64;
// Notes are numbered 0..35: C of the lowest tracker octave to B of the highest.
inline constexpr int kModNotes = 36;

struct ModCell {
    int note = -1;   // -1: no new note
    int sample = 0;  // 1..31, 0 keeps the channel's sample
    int effect = 0;  // effect command 0..15
    int param = 0;   // its parameter byte
};

using ModPattern = std::array<std::array<ModCell, kModChannels>, kModRows>;

struct ModSample {
    std::string name;
    std::vector<int8_t> data;  // an even number of bytes, at most 128 KiB
    int volume = 64;
    int loopStart = 0;   // in bytes, even
    int loopLength = 0;  // in bytes, even; 0 for a one-shot sample
};

struct ModSong {
    std::string title;
    std::vector<ModSample> samples;  // slot 1 first
    std::vector<ModPattern> patterns;
    std::vector<int> order;
};

// Amiga period of a note at finetune 0.
int ModPeriod(int note);
std::vector<uint8_t> EncodeMod(const ModSong& song);
void WriteMod(const std::string& path, const ModSong& song);

}  // namespace vx::assetgen
