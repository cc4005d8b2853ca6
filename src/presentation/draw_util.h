// Small pieces shared by the screen drawings of this folder.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/score_text.h"
#include "render/surface.h"

namespace vx::draw {

// Sub-steps are bytes that the screens compare as signed: 255 is the step before 0.
inline int Signed(uint8_t step) { return static_cast<int8_t>(step); }

// A colour channel lowered by `amount`, 0 at least.
inline int Lowered(int channel, int amount) { return channel - amount < 0 ? 0 : channel - amount; }
inline Colour Lowered(const std::array<uint8_t, 3>& c, int amount) {
    return Rgb(Lowered(c[0], amount), Lowered(c[1], amount), Lowered(c[2], amount));
}
inline Colour AsColour(const std::array<uint8_t, 3>& c) { return Rgb(c[0], c[1], c[2]); }

// Multiplies the whole picture: black blanks it, grey g darkens it to g/255.
inline void Fade(Surface& s, Colour c) { s.FillRectangle(0, 0, Surface::kWidth, Surface::kHeight, c, kMultiply); }

inline std::string Upper(std::string t) {
    for (char& c : t)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return t;
}

using vx::ScoreText;

}  // namespace vx::draw
