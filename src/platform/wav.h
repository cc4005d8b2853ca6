// WAV effects decoded into the mixer's sample format.
#pragma once

#include <optional>
#include <string>

#include "audio/mixer.h"

namespace vx {

// Any PCM or compressed WAV SDL can read, as stereo float at the file's own
// rate. Empty when the file is missing, malformed, cut short or holds no
// sound.
std::optional<SampleData> LoadWavFile(const std::string& path);

}  // namespace vx
