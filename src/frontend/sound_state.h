// The loaded sound effects and tunes (handles of the audio layer).
#pragma once

#include <array>
#include <cstdint>

namespace vx {

struct SoundState {
    std::array<uint32_t, 20> SoundEffects{};
    uint32_t TitleMusic = 0, MusicTypeA = 0, MusicTypeB = 0, MusicTypeC = 0, RocketMusic = 0;
    bool MuteSfx = false;  // the launcher's "Mute Sfx"
};

}  // namespace vx
