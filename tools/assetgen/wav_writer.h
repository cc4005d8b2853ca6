#pragma once

#include <string>
#include <vector>

namespace vx::assetgen {

inline constexpr int kSampleRate = 44100;

// 16-bit PCM mono WAV at 44100 Hz; samples in -1..1 are clipped.
void WriteWav(const std::string& path, const std::vector<double>& samples);

}  // namespace vx::assetgen
