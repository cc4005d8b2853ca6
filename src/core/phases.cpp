/*
 * Advances what surrounds the falling piece each tick: fades for the drawing, pause and quit keys,
 * the start sequence and the end of a game. GamePhases does the bookkeeping first and then tests
 * GamePhase step by step, so a step that changes the phase can hand over to a later one in the
 * same tick. GameOverStep, EndTimer and PhaseStep hold the progress and are set anew at each
 * handover. The last step, LeaveGame, chooses the screen that follows.
 */
#include <algorithm>
#include <cstring>

#include "core/latches.h"
#include "core/rules.h"
#include "core/service_access.h"
#include "core/state.h"

namespace vx {

namespace {

void Play(State& st, Services& svc, sfx::Slot slot) { AudioOf(svc).SamplePlayEx(st.sound.SoundEffects[slot]); }

void EnterPause(State& st, Services& svc) {
    Play(st, svc, sfx::Pause);
    StopGameTunes(st, svc);
    st.game.GamePhase = phase::Pause;
}

uint32_t GameTune(const State& st, int number) {
    switch (number) {
        case 1: return st.sound.MusicTypeA;
        case 2: return st.sound.MusicTypeB;
        case 3: return st.sound.MusicTypeC;
        default: return 0;
    }
}

// A paused window gives the pointer back to the desktop.
void MouseCapture(State& st, Services& svc) {
    FrameState& fr = st.frame;
    if (fr.FullScreen) return;
    const bool want = st.game.GamePhase != phase::Pause;
    // Only a change touches the device, which is stopped while its mouse setting is switched.
    if (fr.DoMouse == want) return;
    InputDevice& in = InputOf(svc);
    in.StopInput();
    fr.DoMouse = want;
    in.SetDoMouse(want);
    in.StartInput();
    in.ShowCursor(!want);
}

// LiveFades lists each active cell once, packed as x * 32 + y: cell (12, 5) is 389, and 389 / 32
// and 389 % 32 give 12 and 5 back. A cell already active just gets a new tile and level; a second
// entry would make it fade twice as fast.
void StartFade(GameState& g, int x, int y, uint8_t tile, int32_t level) {
    FadeCell& f = g.FadeCells[x][y];
    if (!f.Active) g.LiveFades[g.LiveFadeCount++] = static_cast<uint16_t>(x * 32 + y);
    f = FadeCell{1, tile, level};
}

// Finds what vanished since the last tick by comparing with FieldBackup and LastPiece. The trail
// takes kindAtTickStart because ActivePiece may already be the following piece.
void Bookkeeping(State& st, Services& svc, int8_t kindAtTickStart) {
    GameState& g = st.game;
    Rng& rng = RngOf(svc);
    if (g.GamePhase == phase::Move && g.SpawnFlash > 10) g.SpawnFlash -= 10;

    struct Decor {
        int32_t& fade;
        std::array<int32_t, 2>& pos;
    };
    for (Decor d : {Decor{g.DecorFadeA, g.DecorPosA}, Decor{g.DecorFadeB, g.DecorPosB}}) {
        // From 120 down to -100 takes 22 ticks; the next one picks a new place.
        if (d.fade > -100) {
            d.fade -= 10;
        } else {
            d.fade = 120;
            d.pos[0] = rng.Range(76, 215);
            d.pos[1] = rng.Range(70, 99);
        }
    }

    // DimAmount swings between 104 and 141. The second test is no else: at 104 the direction flips
    // and the value rises to 105 within the same tick.
    if (g.DimFalling) {
        if (g.DimAmount < 105)
            g.DimFalling = 0;
        else
            g.DimAmount -= 1;
    }
    if (!g.DimFalling) {
        if (g.DimAmount > 140)
            g.DimFalling = 1;
        else
            g.DimAmount += 1;
    }

    // Most ticks change nothing in the field; a block compare skips the scan then.
    if (std::memcmp(&g.FieldBackup, &g.Field, sizeof(FieldArray)) != 0)
        for (int x = 1; x <= 30; ++x)
            for (int y = 1; y <= 30; ++y)
                if (g.FieldBackup[x][y].Filled && !g.Field[x][y].Filled)
                    StartFade(g, x, y, g.FieldBackup[x][y].Tile, 100);

    // Cells are compared index by index, so a turn that merely reorders them leaves a trail too.
    for (int i = 0; i < 4; ++i) {
        const int lx = g.LastPiece.CellX[i], ly = g.LastPiece.CellY[i];
        if (lx == g.ActivePiece.CellX[i] && ly == g.ActivePiece.CellY[i]) continue;
        if (lx < 0 || lx > 31 || ly < 0 || ly > 31) continue;
        StartFade(g, lx, ly, static_cast<uint8_t>(kindAtTickStart), 130);
    }

    if (g.PreviewFade > 4) g.PreviewFade -= 5;

    // Compacts the list in place; kept never passes i, so no unread entry is overwritten. A trail
    // cell starting at 130 reaches 0 after 26 ticks and leaves the list on the 27th.
    int32_t kept = 0;
    for (int32_t i = 0; i < g.LiveFadeCount; ++i) {
        const uint16_t at = g.LiveFades[i];
        FadeCell& f = g.FadeCells[at / 32][at % 32];
        if (f.Level > 4) {
            f.Level -= 5;
            g.LiveFades[kept++] = at;
        } else {
            f.Active = 0;
        }
    }
    g.LiveFadeCount = kept;

    // Must come after the comparisons above, which would otherwise find no difference.
    g.FieldBackup = g.Field;
    g.LastPiece = g.ActivePiece;
    if (g.LockedThisTick && g.GamePhase == phase::Move) PreviewHandOver(g);
}

// The square grows from the middle every second step: step 0 covers 15..16, step 29 covers 1..30,
// so the outermost cells 0 and 31 are never touched. Emptied cells keep their Tile, which the next
// Bookkeeping uses for their fade.
void FillSquare(GameState& g, int step, bool crossOnly, uint8_t filled) {
    const int a = step / 2;
    for (int x = 15 - a; x <= 16 + a; ++x)
        for (int y = 15 - a; y <= 16 + a; ++y) {
            if (crossOnly && !((x >= 11 && x <= 20) || (y >= 11 && y <= 20))) continue;
            Cell& c = g.Field[x][y];
            c.Filled = filled;
            if (filled) c.Tile = 10;
        }
}

void Gameover(State& st, Services& svc, GameHooks& hooks) {
    GameState& g = st.game;
    BattleState& b = st.battle;
    // Initgame sets the step to -40 and it rises every tick, so a battle's result is counted once.
    // The steps below 0 are a wait of 40 ticks before the filling starts.
    if (st.frame.BattleActive && g.GameOverStep == -40) {
        if (!b.BattleWon) {
            hooks.Raise({MatchEvent::GameLost});
            b.Losses += 1;
        } else {
            b.Wins += 1;
        }
    }
    if (g.Mode == 1) g.Score = 0;
    if (g.GameOverStep >= 0 && g.GameOverStep <= 29) FillSquare(g, g.GameOverStep, false, 1);
    if (g.GameOverStep == 0) Play(st, svc, sfx::Gameover);
    g.GameOverStep += 1;
    if (g.GameOverStep > 1) AudioOf(svc).SetGlobalVolumes(100 - 3 * g.GameOverStep, 100);
    if (g.GameOverStep > 30) {
        StopGameTunes(st, svc);
        g.GamePhase = phase::Gameover2;
        g.GameOverStep = 0;
    }
}

void Gameover2(State& st, Services& svc) {
    GameState& g = st.game;
    if (g.GameOverStep == 0 && !(st.frame.BattleActive && st.battle.BattleWon)) Play(st, svc, sfx::Gameover2);
    if (g.GameOverStep < 30) FillSquare(g, g.GameOverStep, true, 0);  // the corners stay filled
    g.GameOverStep += 1;
    if (g.GameOverStep > 30) {
        g.GamePhase = phase::Ende;
        g.EndTimer = 1255;
        g.GameOverStep = 0;
    }
}

// The order of the tests decides: a finished Mode 1 game at level 9 comes first, then the score
// limits outside battles, then the table. A score equal to the table's entry 5 still leads to
// Hiscore; only a lower one, or a battle, returns to the options.
void LeaveGame(State& st, Services& svc, GameHooks& hooks) {
    GameState& g = st.game;
    FrameState& fr = st.frame;
    AudioOps& audio = AudioOf(svc);
    StopGameTunes(st, svc);
    fr.FadeLevel = -100;
    if (g.Mode == 1 && g.Level == 9 && g.Lines == 0) {
        fr.ScreenStep = 255;
        fr.ScreenState = screen::Modebend;
        fr.EndTickNow = true;
        return;
    }
    if (!fr.BattleActive && ((g.Mode == 0 && g.Score > 49999) || (g.Mode == 2 && g.Score > 199999))) {
        fr.ScreenStep = 255;
        audio.MusicPlayEx(st.sound.RocketMusic);
        audio.SetGlobalVolumes(100, 100);
        fr.ScreenState = screen::Rocketlaunch;
        fr.EndTickNow = true;
        return;
    }
    if (fr.BattleActive || g.Score < st.hi.HiScores[std::min<int>(g.Mode, 2)][5]) {
        st.menu.OptionsActive = 1;
        fr.ScreenStep = 0;
        fr.ScreenState = screen::None;
        hooks.Initoptions();
        return;
    }
    fr.ScreenStep = 255;
    audio.MusicPlayEx(st.sound.TitleMusic);
    audio.SetGlobalVolumes(100, 100);
    fr.ScreenState = screen::Hiscore;
}

// The music volume follows EndTimer: 1255 gives 75, 955 gives 45, and below 510 it is 0, so
// quitting from a pause with 300 is silent at once. When the timer has run down, the game is left
// only on a tick where TickCount is 50.
void Ende(State& st, Services& svc, GameHooks& hooks) {
    GameState& g = st.game;
    if (g.Lines == 0 && g.Mode == 1 && g.EndTimer == 550) Play(st, svc, sfx::Bmode);
    AudioOf(svc).SetGlobalVolumes(std::max(0, g.EndTimer / 10 - 50), 100);
    if (g.EndTimer > 5)
        g.EndTimer -= 5;
    else if (st.frame.TickCount == 50)
        LeaveGame(st, svc, hooks);
}

void Start(State& st) {
    GameState& g = st.game;
    // From the -100 set by Initgame this takes 71 ticks; the 72nd switches to Start2, which runs
    // in that same tick.
    if (st.frame.FadeLevel < 255) {
        st.frame.FadeLevel += 5;
    } else {
        g.GamePhase = phase::Start2;
        g.PhaseStep = 0;
        g.PhaseValue = 200;
    }
}

// Three signals at steps 20, 70 and 120 each restart PhaseValue, which climbs back to 200 within
// 40 ticks, before the next signal. Play begins at step 165.
void Start2(State& st, Services& svc) {
    GameState& g = st.game;
    g.PhaseStep += 1;
    if (g.PhaseStep == 20 || g.PhaseStep == 70) {
        Play(st, svc, sfx::Menu1);
        g.PhaseValue = 0;
    }
    if (g.PhaseStep == 120) {
        Play(st, svc, sfx::Menu2);
        g.PhaseValue = 0;
    }
    if (g.PhaseStep == 165) g.GamePhase = phase::Move;
    if (g.PhaseValue < 200) g.PhaseValue += 5;
}

}  // namespace

void StopGameTunes(State& st, Services& svc) {
    AudioOps& audio = AudioOf(svc);
    audio.ChannelStop(st.sound.MusicTypeA);
    audio.ChannelStop(st.sound.MusicTypeB);
    audio.ChannelStop(st.sound.MusicTypeC);
}

// The mouse is handled before the battle check, so it applies in battles too, and a phase changed
// below reaches it on the next call.
void PauseAndQuit(State& st, Services& svc) {
    MouseCapture(st, svc);
    if (st.frame.BattleActive) return;  // a battle has no pause and no quitting by key

    GameState& g = st.game;
    InputState& in = st.input;
    if (Fires(in, in.EscapeCode)) {
        if (g.GamePhase == phase::Move) {
            SetLatch(in, in.EscapeCode);
            EnterPause(st, svc);
        } else if (g.GamePhase == phase::Pause) {
            if (g.Mode == 1) g.Score = 0;
            g.GamePhase = phase::Ende;
            g.EndTimer = 300;
        }
    }
    const uint16_t pause = in.Keys.KeyPause;
    if (g.GamePhase == phase::Move && Fires(in, pause)) {
        EnterPause(st, svc);
        SetLatch(in, pause);
    }
    // Tested right after the pausing branch, so the latch set there is what keeps one press from
    // pausing and resuming in a single call.
    if (g.GamePhase == phase::Pause && Fires(in, pause)) {
        g.GamePhase = phase::Move;
        if (g.MusicPlaying >= 1 && g.MusicPlaying <= 3) AudioOf(svc).MusicPlay(GameTune(st, g.MusicPlaying));
        SetLatch(in, pause);
    }
}

void GamePhases(State& st, Services& svc, GameHooks& hooks, int8_t kindAtTickStart) {
    GameState& g = st.game;
    Bookkeeping(st, svc, kindAtTickStart);
    if (g.GamePhase == phase::Gameover) Gameover(st, svc, hooks);
    if (g.GamePhase == phase::Gameover2) Gameover2(st, svc);
    // Mode 1 counts Lines down, so 0 means it is won, whatever phase is running. Excluding Ende2
    // keeps EndTimer from being reset to 955 every tick.
    if (g.GamePhase != phase::Ende2 && g.Mode == 1 && g.Lines == 0) {
        g.GamePhase = phase::Ende2;
        g.EndTimer = 955;
        g.GameOverStep = 0;
    }
    if (g.GamePhase == phase::Ende || g.GamePhase == phase::Ende2) {
        Ende(st, svc, hooks);
        if (st.frame.EndTickNow) return;
    }
    if (g.GamePhase == phase::Start) Start(st);
    if (g.GamePhase == phase::Start2) Start2(st, svc);
}

}  // namespace vx
