#include "platform/sdl_input.h"

#include <algorithm>

#include "platform/scancodes.h"

namespace vx {

void SdlPowerInput::StartInput() {
    if (started_) return;
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    started_ = true;
    SyncJoysticks();
    ApplyMouse();
}

void SdlPowerInput::StopInput() {
    if (!started_) return;
    started_ = false;
    CloseJoysticks();
    ApplyMouse();
}

void SdlPowerInput::SetDoMouse(bool on) {
    doMouse_ = on;
    ApplyMouse();
}

void SdlPowerInput::ShowCursor(bool visible) {
    cursorVisible_ = visible;
    ApplyMouse();
}

void SdlPowerInput::AttachWindow(SDL_Window* window) {
    window_ = window;
    SDL_GetRelativeMouseState(nullptr, nullptr);  // motion from before the game does not count
    ApplyMouse();
}

void SdlPowerInput::ApplyMouse() {
    if (!window_) return;
    // Relative mode both captures the pointer and hides it; motion then
    // arrives as pure deltas even at the edge of the screen. SDL keeps the
    // pointer hidden in that mode whatever it is asked, so a request to show
    // it (the options screen's quit fade, the close) lets the pointer go.
    bool capture = started_ && doMouse_ && !cursorVisible_;
#ifdef __EMSCRIPTEN__
    // A page may lock the pointer only from inside a click's own handler,
    // and a headless one never: the moves over the canvas are read instead
    // (SDL sums them from the positions), with the pointer hidden there.
    SDL_ShowCursor(capture || !cursorVisible_ ? SDL_DISABLE : SDL_ENABLE);
    return;
#endif
    if (capture != captured_) {
        SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE);
        captured_ = capture;
    }
    if (!captured_) SDL_ShowCursor(cursorVisible_ ? SDL_ENABLE : SDL_DISABLE);
}

InputSnapshot SdlPowerInput::UpdateInput() {
    InputSnapshot snap;
    SDL_PumpEvents();

    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int sc = 0; sc < count; ++sc)
        if (keys[sc]) {
            uint8_t code = DirectInputScanCode(static_cast<SDL_Scancode>(sc));
            if (code) snap.Keys[code] = 1;
        }

    int dx = 0, dy = 0;
    Uint32 buttons = SDL_GetRelativeMouseState(&dx, &dy);
    if (started_) {
        snap.MouseMoveX = dx;
        snap.MouseMoveY = dy;
        // DirectInput's order: left, right, middle, then the extra buttons.
        static constexpr int kSdlButton[8] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE,
                                              SDL_BUTTON_X1,   SDL_BUTTON_X2,    6, 7, 8};
        for (int i = 0; i < 8; ++i) snap.MouseButtons[i] = (buttons & SDL_BUTTON(kSdlButton[i])) ? 1 : 0;
    }

    if (started_) {
        SyncJoysticks();
        for (SDL_Joystick* j : joysticks_) {
            JoystickSnapshot js;
            if (SDL_JoystickNumAxes(j) > 0) js.X = SDL_JoystickGetAxis(j, 0);
            if (SDL_JoystickNumAxes(j) > 1) js.Y = SDL_JoystickGetAxis(j, 1);
            int n = std::min(SDL_JoystickNumButtons(j), 128);
            for (int b = 0; b < n; ++b) js.Buttons[b] = SDL_JoystickGetButton(j, b);
            snap.Joysticks.push_back(js);
        }
    }
    return snap;
}

// Joysticks are matched against SDL's device list on every snapshot rather
// than through the hot-plug events, so a pad plugged in while the game
// waits for a key binding (when nothing reads the event queue) is seen too.
void SdlPowerInput::SyncJoysticks() {
    std::erase_if(joysticks_, [](SDL_Joystick* j) {
        if (SDL_JoystickGetAttached(j)) return false;
        SDL_JoystickClose(j);
        return true;
    });
    const int devices = SDL_NumJoysticks();
    for (int i = 0; i < devices; ++i) {
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        bool open = std::any_of(joysticks_.begin(), joysticks_.end(),
                                [id](SDL_Joystick* j) { return SDL_JoystickInstanceID(j) == id; });
        if (open) continue;
        if (SDL_Joystick* j = SDL_JoystickOpen(i)) joysticks_.push_back(j);
    }
}

void SdlPowerInput::CloseJoysticks() {
    for (SDL_Joystick* j : joysticks_) SDL_JoystickClose(j);
    joysticks_.clear();
}

}  // namespace vx
