/*
 * Sets up a repeatable start for the tests. The constructor gives every sound and tune its own
 * handle number, so that unloaded handles show up in the audio log as text such as "sfx #105".
 * StartInMove runs the real Initgame first and then overrides the phase, fade and timer it left.
 */
#include "harness.h"

namespace vx::test {

Harness::Harness() {
    for (int i = 0; i < 20; ++i) st.sound.SoundEffects[i] = 100 + i;
    st.sound.MusicTypeA = 1;
    st.sound.MusicTypeB = 2;
    st.sound.MusicTypeC = 3;
    st.sound.RocketMusic = 4;
    st.sound.TitleMusic = 5;
    st.frame.GfxSetCount = 1;
    st.frame.IsHost = 1;
    for (auto& table : st.hi.HiScores) table = {0, 20000, 15000, 10000, 5000, 2500};
}

void Harness::StartInMove(int mode, int fallTimer) {
    st.game.Mode = static_cast<uint8_t>(mode);
    Initgame(st, svc, hooks);
    st.game.GamePhase = phase::Move;
    st.frame.FadeLevel = 255;
    st.game.FallTimer = fallTimer;
    audio.calls.clear();
    hooks.calls.clear();
}

void Harness::FillRow(int y) {
    for (int x = 11; x <= 20; ++x) st.game.Field[x][y] = Cell{1, 1};
}

void Harness::FillColumn(int x) {
    for (int y = 11; y <= 20; ++y) st.game.Field[x][y] = Cell{1, 1};
}

int Harness::TicksUntil(Phase phase, int limit) {
    // Ticks before it looks, so a phase already current does not count by itself.
    for (int n = 1; n <= limit; ++n) {
        Tick();
        if (st.game.GamePhase == phase) return n;
    }
    return -1;
}

}  // namespace vx::test
