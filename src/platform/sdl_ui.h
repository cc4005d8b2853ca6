// Message boxes. Every message also goes to stderr, so that a run without
// anyone at the screen still leaves the reason behind; with
// VENDRIX_NO_MESSAGEBOX=1 it goes only there (window tests must not be held
// up by a modal box).
#pragma once

#include <SDL.h>

#include "core/services.h"

namespace vx {

class SdlUi : public Ui {
public:
    SdlUi();
    void ShowMessage(const std::string& text) override;
    // The window the boxes belong to (the launcher, later the game window).
    void SetParent(SDL_Window* window) { parent_ = window; }
    bool BoxesEnabled() const { return boxes_; }

private:
    SDL_Window* parent_ = nullptr;
    bool boxes_ = true;
};

}  // namespace vx
