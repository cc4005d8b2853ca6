#include "app/game_loop.h"

#include "app/startup_timing.h"

#include <cstdio>

#include "platform/scancodes.h"

namespace vx {
namespace {

void HandleEvent(TForm1& form, const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:  // the window's close button, or SIGTERM/SIGINT
        form.FormClose();
        break;
    case SDL_KEYDOWN: {
        // Auto-repeats count, as the key-down event of a window has them.
        int vk = VirtualKeyCode(e.key.keysym.scancode, e.key.keysym.sym);
        if (vk) form.FormKeyDown(vk, (e.key.keysym.mod & KMOD_SHIFT) != 0);
        break;
    }
    default:
        break;
    }
}

}  // namespace

int RunGame(TForm1& form, SdlPowerGraph& graph, PowerTimer& timer, BattleSession* battle) {
    timer.MayRender = true;
    timer.OnRender = [&] {
        form.PowerTimerRender(form.Screen);
        graph.PresentFrame(form.Screen);
        if (form.st.frame.ScreenState == screen::Titel)
            timing::FirstTime("title-frame", timing::StartPressedAt());
    };
    PassPacer pacer(graph.HasVsync());
    double elapsed = 0;
    unsigned menuPasses = 0;
    while (!form.st.frame.Closed) {
        SDL_Event e;
        while (!form.st.frame.Closed && SDL_PollEvent(&e)) HandleEvent(form, e);
        if (form.st.frame.Closed) break;

        std::string reason;
        if (battle && battle->ConnectionLost(reason)) {
            // The other side has gone: the battle is over and so is this run,
            // without the close steps (there is nobody left to tell).
            std::fprintf(stderr, "vendrix: %s\n", reason.c_str());
            form.KeepUnfinishedGame();
            return 0;
        }

        // The rules switch these flags; the devices follow.
        timer.MayProcess = form.st.frame.MayProcess;
        // Menus, the name entry and the endings change slowly (fades and a
        // drifting backdrop): every second state is drawn there, which halves
        // their cost; the running game is drawn at every tick.
        timer.MayRender = form.st.frame.ScreenState == screen::Maingame || (++menuPasses & 1) != 0;
        graph.SetFullScreen(form.st.frame.FullScreen);
        timer.Pass(elapsed);
        if (form.st.frame.Closed) break;
        // The picture only changes with a tick: wake when the next one is
        // due, which draws each state once and at most 50 times a second.
        elapsed = pacer.EndPass(timer.MayProcess ? timer.SecondsToNextTick() : pacer.MinPassSeconds());
    }
    return 0;
}

}  // namespace vx
