/*
 * Runs what follows a full line, as a state machine that ClearingPhases advances once per call.
 * From the Move phase, Detect sends the game to Bustaline and then Afterlinecrash, or to Wrongline
 * and then Blockweg; both ways hand over the preview and return to Move. GamePhase says where it
 * stands, while PhaseStep and PhaseValue count through the fades. FullRows and FullColumns are set
 * on detection and must stay unchanged until the last phase has used them.
 */
#include <algorithm>
#include <string>

#include "core/line_rules.h"
#include "core/rules.h"
#include "core/service_access.h"
#include "core/state.h"

namespace vx {

namespace {

// ClearingPhases takes off 5 per call, so the banner lasts 76 calls unless Gravity zeroes it
// sooner.
constexpr int kBannerTicks = 380;

int KindIndex(Clear kind) { return clear::Index(kind); }

// The game's field as the line rules see it: a move takes both bytes of a
// cell, emptying leaves the tile byte.
struct FieldGrid {
    // A reference, so moves and emptying through this view change the game's own array.
    FieldArray& f;
    bool Filled(int x, int y) const { return f[x][y].Filled; }
    void Move(int fx, int fy, int tx, int ty) { f[tx][ty] = f[fx][fy]; }
    void Empty(int x, int y) { f[x][y].Filled = 0; }
};

void Detect(State& st) {
    GameState& g = st.game;
    int r = 0, c = 0;
    FindFullLines(FieldGrid{g.Field}, g.Mode, g.FullRows, g.FullColumns, r, c);
    if (r == 0 && c == 0) return;
    const int kind = ClearKindFor(r, c);
    if (kind >= 0) g.ClearKind = clear::Kinds[kind];
    g.GamePhase = phase::Bustaline;
    g.BannerTimer = kBannerTicks;
    // Direction has already moved on to the following piece, so an odd one
    // here means the clearing piece travelled sideways.
    if (IsWrongLine(g.Mode, g.Direction % 2 == 1, kClearKindRules[KindIndex(g.ClearKind)].cross, r, c))
        g.GamePhase = phase::Wrongline;
    // Both fades start from full value at step 1, whichever phase was chosen above.
    g.PhaseValue = 255;
    g.PhaseStep = 1;
}

void Wrongline(State& st, Services& svc) {
    GameState& g = st.game;
    if (g.PhaseStep == 1) AudioOf(svc).SamplePlayEx(st.sound.SoundEffects[sfx::Wrong]);
    if (g.PhaseStep == 1) {
        // Falls from 255 to 5 in 25 calls, and one more call switches to step 2.
        if (g.PhaseValue > 10) {
            g.PhaseValue -= 10;
        } else {
            g.PhaseStep = 2;
            return;
        }
    }
    if (g.PhaseStep == 2) {
        // Climbs from 5 to 235 in 23 calls. The next call sets step 3 and passes straight on to
        // Blockweg, which ClearingPhases runs in that same call.
        if (g.PhaseValue >= 234)
            g.PhaseStep = 3;
        else
            g.PhaseValue += 10;
    }
    if (g.PhaseStep > 2) g.GamePhase = phase::Blockweg;
}

// A wrong line costs one cell of each full line; the tenth cell is never the one taken.
void Blockweg(State& st, Services& svc) {
    GameState& g = st.game;
    Rng& rng = RngOf(svc);
    for (int k = 1; k <= 30; ++k)
        if (g.FullRows[k]) g.Field[11 + rng.Random(9)][k].Filled = 0;
    // Here k is the x index and the random number picks y, the reverse of the loop above.
    for (int k = 1; k <= 30; ++k)
        if (g.FullColumns[k]) g.Field[k][11 + rng.Random(9)].Filled = 0;
    PreviewHandOver(g);
    g.GamePhase = phase::Move;
}

void Bustaline(State& st, Services& svc) {
    GameState& g = st.game;
    AudioOps& audio = AudioOf(svc);
    if (g.PhaseStep == 1) {
        sfx::Slot effect = sfx::Line;
        if (g.ClearKind == clear::Fourer) effect = sfx::Fourer;
        if (g.ClearKind == clear::Vendrix) effect = sfx::Vendrix;
        if (g.ClearKind == clear::Qm) effect = sfx::Qm;
        audio.SamplePlayEx(st.sound.SoundEffects[effect]);
        if (effect != sfx::Line) audio.SetGlobalVolumes(58, 100);  // the big clears sound over the music
    }
    // Steps 1 to 9 alternate between fading down and up, nine calls each: 255 falls to 15 in eight
    // calls and the ninth changes the step, then 15 climbs back to 255 in the same way.
    if (g.PhaseStep < 10) {
        if (g.PhaseStep % 2 == 1) {
            if (g.PhaseValue > 30) {
                g.PhaseValue -= 30;
            } else {
                g.PhaseStep += 1;
                // Leaves at once so that going from step 9 to 10 does not also count as the first
                // call of the pause below.
                return;
            }
        } else {
            // The limit keeps the value within 255: the last step up is from 225.
            if (g.PhaseValue < 226)
                g.PhaseValue += 30;
            else
                g.PhaseStep += 1;
        }
    }
    // A dark pause of 33 calls, from step 10 to 43, before the lines are taken out.
    if (g.PhaseStep > 9) {
        g.PhaseStep += 1;
        g.PhaseValue = 0;
    }
    if (g.PhaseStep == 43) {
        audio.SetGlobalVolumes(100, 100);
        g.GamePhase = phase::Afterlinecrash;
        g.PhaseStep = 1;
    }
}

// Every full row and every full column counts by itself, so two rows and a column make three
// lines.
void CountLines(GameState& g) {
    for (int k = 1; k <= 30; ++k) {
        for (uint8_t flag : {g.FullRows[k], g.FullColumns[k]}) {
            if (!flag) continue;
            if (g.Mode == 1) {
                if (g.Lines > 0) g.Lines -= 1;  // mode B counts down and stops at 0
            } else {
                g.Lines += 1;
            }
        }
    }
}

void Afterlinecrash(State& st, Services& svc, GameHooks& hooks) {
    GameState& g = st.game;
    AudioOps& audio = AudioOf(svc);
    const int kind = KindIndex(g.ClearKind);
    const ClearKindRule& info = kClearKindRules[kind];
    FieldGrid field{g.Field}, backup{g.FieldBackup};
    // Done once: a kind with `cross` set comes back here on later calls, but with a higher step.
    if (g.PhaseStep == 1) {
        // The fade trail must not start at cleared cells.
        EmptyFullLines(field, g.FullRows, g.FullColumns);
        EmptyFullLines(backup, g.FullRows, g.FullColumns);
        CollapseRows(field, g.FullRows, g.Mode);
    }
    if (info.cross) {
        if (g.PhaseStep == 2) audio.SamplePlayEx(st.sound.SoundEffects[sfx::Hit]);
        // Rows have already collapsed; the columns follow only on the thirtieth call, so the two
        // collapses are seen one after the other. Other kinds do both in one call.
        if (g.PhaseStep < 30) {
            g.PhaseStep += 1;
            return;
        }
    }
    CollapseColumns(field, g.FullRows, g.FullColumns);
    PreviewHandOver(g);
    CountLines(g);

    g.ClearCounts[kind] += 1;
    g.Score += info.base * (g.Level + 1);
    hooks.Raise({MatchEvent::LinesCleared, kind, g.Direction});

    if (g.Mode != 1) {
        // Modes above 2 share the record of mode 2. During a battle the record is raised in memory
        // but not saved from here.
        const int mode = std::min<int>(g.Mode, 2);
        if (st.hi.LineRecords[mode] < g.Lines) {
            st.hi.LineRecords[mode] = g.Lines;
            if (!st.frame.BattleActive) hooks.SaveHiScores();
        }
    }
    audio.SamplePlayEx(st.sound.SoundEffects[sfx::Hit]);
    g.GamePhase = phase::Move;
}

}  // namespace

void ShowComingPieces(GameState& g) {
    g.ShownNext = g.NextPiece;
    g.ShownQueue1 = g.Queue1;
    g.ShownQueue2 = g.Queue2;
    g.ShownQueue3 = g.Queue3;
}

void PreviewHandOver(GameState& g) {
    // Must come first, since ShowComingPieces overwrites ShownNext.
    g.ShownNextOld = g.ShownNext;
    ShowComingPieces(g);
    g.PreviewFade = 100;
}

// A clear is scored at the level it completed in; the rise comes a tick later.
void LevelCheck(State& st, Services& svc) {
    GameState& g = st.game;
    if (g.Mode == 1) return;
    // The level only rises: a game at level 5 stays there through 59 lines and goes to 6 at 60.
    if (g.Lines / 10 > g.Level) {
        AudioOf(svc).SamplePlayEx(st.sound.SoundEffects[sfx::Levelup]);
        g.Level = g.Lines / 10;
    }
}

void ClearingPhases(State& st, Services& svc, GameHooks& hooks) {
    GameState& g = st.game;
    // The order lets a new phase begin in the call that chose it. A return to Move comes after
    // Detect, so lines completed by a collapse are found on the next call.
    if (g.GamePhase == phase::Move) Detect(st);
    if (g.GamePhase == phase::Wrongline) Wrongline(st, svc);
    if (g.GamePhase == phase::Blockweg) Blockweg(st, svc);
    if (g.GamePhase == phase::Bustaline) Bustaline(st, svc);
    if (g.BannerTimer > 0) g.BannerTimer -= 5;
    if (g.GamePhase == phase::Afterlinecrash) Afterlinecrash(st, svc, hooks);
}

}  // namespace vx
