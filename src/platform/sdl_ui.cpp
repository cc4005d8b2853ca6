/*
 * Writes the message to stderr before trying a modal box, so the text is out even while the box
 * waits.
 */
#include "platform/sdl_ui.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vx {

SdlUi::SdlUi() {
    const char* env = std::getenv("VENDRIX_NO_MESSAGEBOX");
    boxes_ = !(env && std::strcmp(env, "1") == 0);
}

void SdlUi::ShowMessage(const std::string& text) {
    std::fprintf(stderr, "vendrix: %s\n", text.c_str());
    if (!boxes_) return;
    // A box refused with the parent is tried once more without one.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Vendrix", text.c_str(), parent_) != 0)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Vendrix", text.c_str(), nullptr);
}

}  // namespace vx
