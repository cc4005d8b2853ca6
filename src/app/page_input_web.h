// The page's input: the device's, and once the page is hidden in a running
// game the player's pause key for one tick. A hidden page gets no frames,
// so the game is paused as its player would pause it (and its replay says
// so).
#pragma once

#include "platform/sdl_input.h"

namespace vx {

class PageInput : public InputDevice {
public:
    explicit PageInput(SdlPowerInput& device) : device_(device) {}
    InputSnapshot UpdateInput() override {
        InputSnapshot snap = device_.UpdateInput();
        if (pauseKey) snap.Keys[pauseKey] = 1;
        pauseKey = 0;
        return snap;
    }
    void StartInput() override { device_.StartInput(); }
    void StopInput() override { device_.StopInput(); }
    void SetDoMouse(bool on) override { device_.SetDoMouse(on); }
    void ShowCursor(bool visible) override { device_.ShowCursor(visible); }

    // The key pressed for the next snapshot (0: none).
    uint16_t pauseKey = 0;

private:
    SdlPowerInput& device_;
};

}  // namespace vx
