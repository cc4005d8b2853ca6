/*
 * Prepares a new game in State: counters, field, first pieces and music, ending with the switch to
 * the Maingame screen. The order matters, since next tests the entering piece against the field
 * and takes it from what FirstPieces filled in. Apart from a battle's shared piece sequence,
 * chance comes from the one generator, so moving a draw changes the game that a given seed
 * produces.
 */
#include "core/game.h"
#include "core/latches.h"
#include "core/pieces.h"
#include "core/rules.h"
#include "core/service_access.h"
#include "core/state.h"

namespace vx {

namespace {

void BuildField(State& st, Rng& rng) {
    GameState& g = st.game;
    FieldArray& f = g.Field;
    const bool modeB = g.Mode == 1;
    // Mode B keeps whatever the last game left in the corners.
    if (!modeB)
        for (auto& column : f)
            for (Cell& c : column) c.Filled = 1;
    for (int x = 0; x <= 31; ++x)
        for (int y = 0; y <= 31; ++y)
            if ((x >= 11 && x <= 20) || (y >= 11 && y <= 20)) f[x][y].Filled = 0;

    const int high = g.High;
    // The well variant fills half of the lowest 2 * High rows: High 3 puts 30 cells into y 15..20.
    // Otherwise they scatter over the 100 middle cells, so High must not exceed 10 or the search
    // for a free cell never ends.
    if ((modeB || st.frame.BattleActive) && high > 0) {
        const bool well = st.frame.BattleActive && g.Mode == 2;
        for (int n = 0; n < high * 10; ++n) {
            int x, y;
            do {
                x = 11 + rng.Random(10);
                y = well ? 21 - 2 * high + rng.Random(2 * high) : 11 + rng.Random(10);
            } while (f[x][y].Filled);
            f[x][y].Filled = 1;
            f[x][y].Tile = static_cast<uint8_t>(rng.Range(1, 10));
        }
    }

    // No game starts with a line already complete.
    for (int x = 11; x <= 20; ++x) {
        bool full = true;
        for (int y = 11; y <= 20; ++y) full = full && f[x][y].Filled;
        if (full) f[x][11 + rng.Random(10)].Filled = 0;
    }
    // Holes only empty cells, so this pass cannot complete a line the first one opened.
    for (int y = 11; y <= 20; ++y) {
        bool full = true;
        for (int x = 11; x <= 20; ++x) full = full && f[x][y].Filled;
        if (full) f[11 + rng.Random(10)][y].Filled = 0;
    }

    // With equal copies, the first Bookkeeping sees no cell as vanished.
    g.FieldBackup = f;
    for (int x = 1; x <= 30; ++x)
        for (int y = 1; y <= 30; ++y) g.FadeCells[x][y].Active = 0;
    g.LiveFadeCount = 0;
    // The reset above spares the edges 0 and 31, where a trail may still be active. These are
    // listed again, because StartFade does not list a cell that is already Active.
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y)
            if (g.FadeCells[x][y].Active) g.LiveFades[g.LiveFadeCount++] = static_cast<uint16_t>(x * 32 + y);
}

// Draws four kinds, one for NextPiece and three for the queue; the call of next that follows makes
// the first one active.
void FirstPieces(State& st, Rng& rng) {
    GameState& g = st.game;
    int kinds[4];
    for (int& k : kinds) k = st.frame.BattleActive ? SequenceKind(st.battle) : DrawPieceKind(g, rng);
    g.NextPiece.Kind = static_cast<int8_t>(kinds[0]);
    g.Queue1 = kinds[1];
    g.Queue2 = kinds[2];
    g.Queue3 = kinds[3];
    g.NextPiece.Orientation = 1;
    const Layout& top = EntryLayout(g.NextPiece.Kind, 1);
    for (int i = 0; i < 4; ++i) {
        g.NextPiece.CellX[i] = g.NextPiece.PreviewX[i] = top[i].x;
        g.NextPiece.CellY[i] = g.NextPiece.PreviewY[i] = top[i].y;
    }
}

void StartMusic(State& st, Services& svc) {
    GameState& g = st.game;
    const int tune = g.MusicChoice == 0 ? RngOf(svc).Range(1, 3) : g.MusicChoice;
    if (tune >= 1 && tune <= 3) {
        const uint32_t handles[] = {st.sound.MusicTypeA, st.sound.MusicTypeB, st.sound.MusicTypeC};
        AudioOf(svc).MusicPlayEx(handles[tune - 1]);
        AudioOf(svc).SetGlobalVolumes(100, 100);
    }
    // 4 stands for no tune; PauseAndQuit resumes only 1 to 3.
    g.MusicPlaying = (tune >= 1 && tune <= 3) ? tune : 4;
}

}  // namespace

bool Initgame(State& st, Services& svc, GameHooks& hooks) {
    GameState& g = st.game;
    BattleState& b = st.battle;
    Rng& rng = RngOf(svc);

    b.DeferredAttack.clear();
    b.DisplacedMessage.clear();
    b.MultistonesReceived = 0;
    b.ChatLine = ">";
    b.ReceivedChat.clear();
    b.BattleWon = 0;
    g.GameOverStep = -40;

    const int set = g.GfxSetChoice > 0 ? g.GfxSetChoice : rng.Range(1, st.frame.GfxSetCount);
    hooks.GameStarts(set);
    // A failed load returns before the field, score and screen are touched, though the battle
    // leftovers are already cleared.
    if (!hooks.LoadGfxSet(set)) return false;

    ClearAllLatches(st.input);
    g.ShowNext = 1;
    hooks.ReadHiScores();

    g.Score = 0;
    g.Direction = 4;
    g.Lines = g.Mode == 1 ? 25 : 0;
    g.ClearCounts.fill(0);
    g.FallTimer = FallDelay(st);
    g.ShiftTimer = 9;
    // Must precede next, which sets Gameover if the first piece is blocked.
    g.GamePhase = phase::Start;
    st.frame.FadeLevel = -100;

    for (int side = 1; side <= 4; ++side) b.GarbageHoles[side] = static_cast<uint8_t>(rng.Range(1, 10));

    BuildField(st, rng);
    FirstPieces(st, rng);
    next(st, svc);

    ShowComingPieces(g);
    g.ShownNextOld = g.ShownNext;

    StartMusic(st, svc);
    st.frame.ScreenState = screen::Maingame;
    return true;
}

}  // namespace vx
