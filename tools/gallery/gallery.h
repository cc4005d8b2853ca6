// vendrix-gallery: every screen state drawn by the game's own drawing code
// over a real game folder, one PNG each, so that the data can be judged as a
// player sees it without playing to each state.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/state_fwd.h"
#include "presentation/assets.h"

namespace vx::gallery {

// One picture: the file name (without ".png") and how to set the state
// for it. The state handed in is a fresh copy of the loaded base state.
struct Shot {
    std::string name;
    std::function<void(State&)> setUp;
    // Drawn over the finished screen, when set (what the program adds over
    // the game's picture, such as a replay's plate).
    std::function<void(Surface&, const Assets&)> over = nullptr;
};

// The shared screens: title pages, high scores and name entry, endings.
std::vector<Shot> SharedShots();
// The options screen of one set chosen (set `number` of the list).
std::vector<Shot> OptionsShots(int number);
// The options screen at rest with set `number` chosen (0: left to chance).
void Options(State& st, int number);
// The running game in modes A, B and C, one-player and battle.
std::vector<Shot> GameShots();

// The game under a watched replay's plate: playing, paused, fast, at its end.
std::vector<Shot> PlaybackShots();

// A three-letter name of the three umlaut codes (222, 192, 186): Ä, Ö, Ü.
inline const std::string kUmlautName = "\xDE\xC0\xBA";

}  // namespace vx::gallery
