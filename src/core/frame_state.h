// The frame's part of the state: the screen, the tick count, the folders
// and the flags the platform and the launcher set.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include "core/names.h"

namespace vx {

// The ScreenStep of a title, options, high-score or ending screen that is
// fading out to leave it: the screen's tick counts the fade down, its
// drawing darkens by it.
inline constexpr uint8_t kLeavingStep = 99;

struct FrameState {
    Screen ScreenState = screen::Nothing;
    int32_t TickCount = 0;
    std::string ProgramDir;   // where the shipped data is read
    std::string SaveDir;      // where saves go (keys, high scores, replays); "": ProgramDir
    std::array<std::string, 1000> GfxSetNames{};  // 1-based, 999 usable
    int32_t GfxSetCount = 0;
    uint8_t BattleActive = 0;
    uint8_t IsHost = 0;

    // Shared by the title, options, high-score and ending screens.
    uint8_t ScreenStep = 0;   // compared as signed: 255 reads as -1 (kLeavingStep: fading out)
    int32_t FadeLevel = 0;

    // Platform flags the rules read or switch (PowerGraph.FullScreen,
    // PowerTimer.MayProcess, PowerInput.DoMouse).
    bool FullScreen = false;
    bool MayProcess = true;
    bool DoMouse = true;

    // A screen switch to an ending ends the tick at once (skips the exchange).
    bool EndTickNow = false;
    // Set by FormClose: the program is to end now.
    bool Closed = false;
};

}  // namespace vx
