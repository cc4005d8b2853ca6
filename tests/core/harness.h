// Stand-ins for the services and seams, and a small driver around State,
// so that tests play the rules tick by tick without a window or files.
#pragma once

#include <cstdint>

#include "core/frame.h"
#include "core/game.h"
#include "core/services.h"
#include "core/state.h"
#include "doubles/recording_audio.h"
#include "doubles/recording_hooks.h"
#include "doubles/recording_ui.h"
#include "doubles/scripted_input.h"

namespace vx::test {

struct Harness {
    State st;
    Rng rng{1};
    RecordingAudio audio;
    ScriptedInput input;
    RecordingUi ui;
    RecordingHooks hooks;
    Services svc{&rng, &audio, &input, &ui};

    Harness();
    void Tick() { PowerTimerProcess(st, svc, hooks, TickInput{input.UpdateInput(), {}}); }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }
    void Down(uint16_t scanCode) { input.snapshot.Keys[scanCode] = 0x80; }
    void Up(uint16_t scanCode) { input.snapshot.Keys[scanCode] = 0; }
    // Starts a game and skips the fade-in and countdown; the piece waits in
    // its entry arm until the gravity timer says otherwise.
    void StartInMove(int mode = 0, int fallTimer = 1000);
    // Fills the ten cells of row y (x 11..20) or column x (y 11..20).
    void FillRow(int y);
    void FillColumn(int x);
    // Plays ticks until the phase is `phase` again (at most `limit`); returns the count.
    int TicksUntil(Phase phase, int limit = 2000);
};

}  // namespace vx::test
