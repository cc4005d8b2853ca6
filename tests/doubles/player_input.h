// A player at the keys of a game form: each update takes the player's
// snapshot, adds the keys a test scripts for that tick (say Escape), and
// keeps the ticks of fresh key presses while `counting` says they count.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/services.h"

namespace vx::test {

class PlayerInput : public InputDevice {
public:
    explicit PlayerInput(std::function<InputSnapshot()> player) : player_(std::move(player)) {}

    // Extra keys for a tick, by the device's own tick count from 0.
    std::function<void(int tick, InputSnapshot&)> script;
    // Unset: no presses are kept.
    std::function<bool()> counting;
    std::vector<long> pressTicks;  // the ticks with at least one fresh press
    int maxPerTick = 0;            // the most fresh presses in one tick

    InputSnapshot UpdateInput() override {
        InputSnapshot s = player_();
        if (script) script(tick_, s);
        int fresh = 0;
        for (int k = 0; k < 256; ++k) fresh += s.Keys[k] && !last_[k];
        last_ = s.Keys;
        if (fresh > 0 && counting && counting()) {
            maxPerTick = std::max(maxPerTick, fresh);
            pressTicks.push_back(tick_);
        }
        ++tick_;
        return s;
    }

    int Presses() const { return static_cast<int>(pressTicks.size()); }
    // The fewest ticks between two presses in a row.
    long MinGap() const {
        long gap = 1L << 30;
        for (size_t i = 1; i < pressTicks.size(); ++i) gap = std::min(gap, pressTicks[i] - pressTicks[i - 1]);
        return gap;
    }
    // The most ticks with a fresh press in any `window` ticks in a row.
    int MostIn(long window) const {
        int most = 0;
        for (size_t a = 0, b = 0; b < pressTicks.size(); ++b) {
            while (pressTicks[b] - pressTicks[a] >= window) ++a;
            most = std::max(most, int(b - a + 1));
        }
        return most;
    }

private:
    std::function<InputSnapshot()> player_;
    std::array<uint8_t, 256> last_{};
    int tick_ = 0;
};

}  // namespace vx::test
