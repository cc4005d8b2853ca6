#include <algorithm>
#include <string>

#include "core/rules.h"
#include "core/service_access.h"

namespace vx {

namespace {

constexpr int kBannerTicks = 380;

struct KindInfo {
    const char* kind;
    int base;            // score per clear, times level + 1
    const char* attack;  // sent to a battle opponent; null for none
    bool cross;          // rows and columns at once
};
constexpr KindInfo kKinds[8] = {
    {clear::Single, 40, nullptr, false},      {clear::Double, 100, "attackl1", false},
    {clear::Triple, 300, "attackl2", false},  {clear::Fourer, 1200, "attackl3", false},
    {clear::Qdouble, 250, "attackq2", true},  {clear::Qtriple, 800, "attackq3", true},
    {clear::Vendrix, 2200, "attackq4", true}, {clear::Qm, 5000, "attackq6", true},
};

int KindIndex(const std::string& kind) {
    for (int i = 0; i < 8; ++i)
        if (kind == kKinds[i].kind) return i;
    return 0;
}

// The kind for R full rows and C full columns; null for a pair no kind names.
const char* KindFor(int r, int c) {
    const int lo = std::min(r, c), hi = std::max(r, c);
    if (lo == 0) {
        static const char* straight[] = {nullptr, clear::Single, clear::Double, clear::Triple, clear::Fourer};
        return hi <= 4 ? straight[hi] : nullptr;
    }
    if (lo == 1 && hi == 1) return clear::Qdouble;
    if (lo == 1 && hi == 2) return clear::Qtriple;
    if ((lo == 2 && hi == 2) || (lo == 1 && hi == 3)) return clear::Vendrix;
    if ((lo == 1 && hi == 4) || (lo == 2 && hi == 3)) return clear::Qm;
    return nullptr;
}

bool RowFull(const GameState& g, int y) {
    for (int x = 11; x <= 20; ++x)
        if (!g.Field[x][y].Filled) return false;
    return true;
}

bool ColumnFull(const GameState& g, int x) {
    for (int y = 11; y <= 20; ++y)
        if (!g.Field[x][y].Filled) return false;
    return true;
}

void Detect(State& st) {
    GameState& g = st.game;
    int r = 0, c = 0;
    for (int k = 1; k <= 30; ++k) {
        g.FullRows[k] = RowFull(g, k) ? 1 : 0;
        r += g.FullRows[k];
    }
    for (int k = 1; k <= 30; ++k) {
        g.FullColumns[k] = (g.Mode < 2 && ColumnFull(g, k)) ? 1 : 0;
        c += g.FullColumns[k];
    }
    if (r == 0 && c == 0) return;
    if (const char* kind = KindFor(r, c)) g.ClearKind = kind;
    g.GamePhase = phase::Bustaline;
    g.BannerTimer = kBannerTicks;
    // Direction has already moved on to the following piece, so an odd one
    // here means the clearing piece travelled sideways and owed a column.
    const bool straight = !kKinds[KindIndex(g.ClearKind)].cross;
    if (g.Mode < 2 && straight && ((g.Direction % 2 == 1 && c == 0) || (g.Direction % 2 == 0 && r == 0)))
        g.GamePhase = phase::Wrongline;
    g.PhaseValue = 255;
    g.PhaseStep = 1;
}

void Wrongline(State& st, Services& svc) {
    GameState& g = st.game;
    if (g.PhaseStep == 1) AudioOf(svc).SamplePlayEx(st.sound.SoundEffects[sfx::Wrong]);
    if (g.PhaseStep == 1) {
        if (g.PhaseValue > 10) {
            g.PhaseValue -= 10;
        } else {
            g.PhaseStep = 2;
            return;
        }
    }
    if (g.PhaseStep == 2) {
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
    if (g.PhaseStep < 10) {
        if (g.PhaseStep % 2 == 1) {
            if (g.PhaseValue > 30) {
                g.PhaseValue -= 30;
            } else {
                g.PhaseStep += 1;
                return;
            }
        } else {
            if (g.PhaseValue < 226)
                g.PhaseValue += 30;
            else
                g.PhaseStep += 1;
        }
    }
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


void CopyRow(FieldArray& f, int from, int to) {
    for (int x = 11; x <= 20; ++x) f[x][to] = f[x][from];
}

void EmptyRow(FieldArray& f, int y) {
    for (int x = 11; x <= 20; ++x) f[x][y].Filled = 0;
}

void EmptyFullLines(GameState& g) {
    for (FieldArray* f : {&g.Field, &g.FieldBackup}) {
        for (int k = 1; k <= 30; ++k) {
            if (g.FullRows[k])
                for (int x = 11; x <= 20; ++x) (*f)[x][k].Filled = 0;
            if (g.FullColumns[k])
                for (int y = 11; y <= 20; ++y) (*f)[k][y].Filled = 0;
        }
    }
}

// Lines collapse towards the centre of the cross, not with the travel direction.
void CollapseRows(GameState& g) {
    FieldArray& f = g.Field;
    const int upperLast = g.Mode >= 2 ? 21 : 15;
    for (int k = 1; k <= upperLast; ++k) {
        if (!g.FullRows[k]) continue;
        for (int y = k - 1; y >= 1; --y) CopyRow(f, y, y + 1);
        EmptyRow(f, 1);
    }
    if (g.Mode >= 2) return;
    for (int k = 30; k >= 16; --k) {
        if (!g.FullRows[k]) continue;
        for (int y = k + 1; y <= 30; ++y) CopyRow(f, y, y - 1);
        EmptyRow(f, 30);
    }
}

// Rows of the centre between a full row and the arm it borders stay put, so
// that a column collapse does not tear the rows that have just come together.
void CollapseColumns(GameState& g) {
    int a = 10, b = 21;
    for (int k = 11; k <= 15; ++k)
        if (g.FullRows[k]) a = k;
    for (int k = 20; k >= 16; --k)
        if (g.FullRows[k]) b = k;
    FieldArray& f = g.Field;
    for (int k = 1; k <= 15; ++k) {
        if (!g.FullColumns[k]) continue;
        for (int x = k - 1; x >= 1; --x)
            for (int y = a + 1; y < b; ++y) f[x + 1][y] = f[x][y];
        for (int y = a + 1; y < b; ++y) f[1][y].Filled = 0;
    }
    for (int k = 30; k >= 16; --k) {
        if (!g.FullColumns[k]) continue;
        for (int x = k + 1; x <= 30; ++x)
            for (int y = a + 1; y < b; ++y) f[x - 1][y] = f[x][y];
        for (int y = a + 1; y < b; ++y) f[30][y].Filled = 0;
    }
}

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
    const KindInfo& info = kKinds[KindIndex(g.ClearKind)];
    if (g.PhaseStep == 1) {
        EmptyFullLines(g);
        CollapseRows(g);
    }
    if (info.cross) {
        if (g.PhaseStep == 2) audio.SamplePlayEx(st.sound.SoundEffects[sfx::Hit]);
        if (g.PhaseStep < 30) {
            g.PhaseStep += 1;
            return;
        }
    }
    CollapseColumns(g);
    PreviewHandOver(g);
    CountLines(g);

    g.ClearCounts[KindIndex(g.ClearKind)] += 1;
    g.Score += info.base * (g.Level + 1);
    if (info.attack) st.battle.OutSlot = std::string(info.attack) + std::to_string(g.Direction);

    if (g.Mode != 1) {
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

void PreviewHandOver(GameState& g) {
    g.ShownNextOld = g.ShownNext;
    g.ShownNext = g.NextPiece;
    g.ShownQueue1 = g.Queue1;
    g.ShownQueue2 = g.Queue2;
    g.ShownQueue3 = g.Queue3;
    g.PreviewFade = 100;
}

// A clear is scored at the level it completed in; the rise comes a tick later.
void LevelCheck(State& st, Services& svc) {
    GameState& g = st.game;
    if (g.Mode == 1) return;
    if (g.Lines / 10 > g.Level) {
        AudioOf(svc).SamplePlayEx(st.sound.SoundEffects[sfx::Levelup]);
        g.Level = g.Lines / 10;
    }
}

void ClearingPhases(State& st, Services& svc, GameHooks& hooks) {
    GameState& g = st.game;
    if (g.GamePhase == phase::Move) Detect(st);
    if (g.GamePhase == phase::Wrongline) Wrongline(st, svc);
    if (g.GamePhase == phase::Blockweg) Blockweg(st, svc);
    if (g.GamePhase == phase::Bustaline) Bustaline(st, svc);
    if (g.BannerTimer > 0) g.BannerTimer -= 5;
    if (g.GamePhase == phase::Afterlinecrash) Afterlinecrash(st, svc, hooks);
}

}  // namespace vx
