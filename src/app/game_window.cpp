#include "app/game_window.h"

#include <cstdio>

#include "app/startup_timing.h"
#include "platform/scancodes.h"

namespace vx {

bool GameWindow::Event(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:  // the window's close button, or SIGTERM/SIGINT
        form_.FormClose();
        break;
    case SDL_KEYDOWN: {
        // Auto-repeats count, as the key-down event of a window has them.
        int vk = VirtualKeyCode(e.key.keysym.scancode, e.key.keysym.sym);
        if (vk) form_.FormKeyDown(vk, (e.key.keysym.mod & KMOD_SHIFT) != 0);
        break;
    }
    default:
        break;
    }
    return true;
}

void GameWindow::BeginPass(double, PowerTimer& timer) {
    std::string reason;
    if (battle_ && battle_->ConnectionLost(reason)) {
        // The other side has gone: the battle is over and so is this run,
        // without the close steps (there is nobody left to tell).
        std::fprintf(stderr, "vendrix: %s\n", reason.c_str());
        form_.KeepUnfinishedGame();
        lost_ = true;
        return;
    }
    // The rules switch these flags; the devices follow.
    timer.MayProcess = form_.st.frame.MayProcess;
    graph_.SetFullScreen(form_.st.frame.FullScreen);
}

void GameWindow::Draw() {
    // Menus, the name entry and the endings change slowly (fades and a
    // drifting backdrop): every second state is drawn there, which halves
    // their cost; the running game is drawn at every tick.
    if (form_.st.frame.ScreenState != screen::Maingame && (++menuPasses_ & 1) == 0) return;
    form_.PowerTimerRender(form_.Screen);
    graph_.PresentFrame(form_.Screen);
    if (form_.st.frame.ScreenState == screen::Titel) timing::FirstTime("title-frame", timing::StartPressedAt());
}

}  // namespace vx
