// PowerInput over SDL: keyboard by DirectInput scan code, the mouse as
// buttons and motion summed between snapshots, and joysticks that may come
// and go while the game runs.
#pragma once

#include <SDL.h>

#include <vector>

#include "core/services.h"

namespace vx {

class SdlPowerInput : public InputDevice {
public:
    ~SdlPowerInput() override { StopInput(); }

    InputSnapshot UpdateInput() override;
    void StartInput() override;
    void StopInput() override;
    void SetDoMouse(bool on) override;
    void ShowCursor(bool visible) override;

    // The game window. Until it exists the mouse is neither captured nor
    // hidden, so that the launcher stays usable.
    void AttachWindow(SDL_Window* window);

    bool DoMouse() const { return doMouse_; }
    bool Captured() const { return captured_; }

private:
    void ApplyMouse();
    void SyncJoysticks();
    void CloseJoysticks();

    bool started_ = false;
    bool doMouse_ = true;
    bool cursorVisible_ = true;
    bool captured_ = false;
    SDL_Window* window_ = nullptr;
    std::vector<SDL_Joystick*> joysticks_;
};

}  // namespace vx
