/*
 * Moves the active piece for one tick: shifts with key repeat, gravity and soft drop, locking, and
 * turns. PieceControl runs these steps in a fixed order, all working on ActivePiece and the key
 * latches in the input state. A latch marks a key press as already used, and ShiftRepeat releases
 * it after a while so that a held key shifts again. When gravity finds no room ahead, Lock writes
 * the piece into the field and calls next.
 */
#include "core/direction.h"
#include "core/game.h"
#include "core/latches.h"
#include "core/pieces.h"
#include "core/rules.h"
#include "core/service_access.h"
#include "core/state.h"

namespace vx {

namespace {

constexpr int kShiftRepeat = 9;

// The bounds test comes first so that the field is never indexed outside its range.
bool Free(const GameState& g, int x, int y) { return InField(x, y) && !g.Field[x][y].Filled; }

// Checks nothing itself; callers must have tested all four target cells.
void MovePiece(PieceRecord& p, Step s) {
    for (int i = 0; i < 4; ++i) {
        p.CellX[i] = static_cast<int8_t>(p.CellX[i] + s.dx);
        p.CellY[i] = static_cast<int8_t>(p.CellY[i] + s.dy);
    }
}

void ShiftRepeat(State& st, const DirectionKeys& dk) {
    GameState& g = st.game;
    const bool a = IsLatched(st.input, dk.shiftA), b = IsLatched(st.input, dk.shiftB);
    // With one key held, the timer goes from 9 to 0 in nine calls and the latch is released.
    // TryShift runs right after this, so the repeat can happen in that same call.
    if (a) g.ShiftTimer -= 1;
    if (b) g.ShiftTimer -= 1;
    if (!a && !b) g.ShiftTimer = kShiftRepeat;
    // Exactly 0 only: with both keys held the timer can step over it.
    if (g.ShiftTimer == 0) {
        if (a) ClearLatch(st.input, dk.shiftA);
        if (b) ClearLatch(st.input, dk.shiftB);
        g.ShiftTimer = kShiftRepeat;
    }
}

void TryShift(State& st, uint16_t key, Step s) {
    GameState& g = st.game;
    if (!Fires(st.input, key)) return;
    for (int i = 0; i < 4; ++i) {
        const int x = g.ActivePiece.CellX[i] + s.dx, y = g.ActivePiece.CellY[i] + s.dy;
        if (!InShiftLanes(s, x, y) || !Free(g, x, y)) return;  // tried again next tick
    }
    // Reached only when all four cells fit, so a piece is never moved in part.
    MovePiece(g.ActivePiece, s);
    SetLatch(st.input, key);
}

void Lock(State& st, Services& svc) {
    GameState& g = st.game;
    for (int i = 0; i < 4; ++i) {
        Cell& c = g.Field[g.ActivePiece.CellX[i]][g.ActivePiece.CellY[i]];
        c.Filled = 1;
        c.Tile = static_cast<uint8_t>(g.ActivePiece.Kind);
    }
    // The count includes the fall that ended in the lock, where nothing moved: five soft falls,
    // the fifth locking, score 4.
    if (g.SoftDropCount > 0) g.Score += g.SoftDropCount - 1;
    // Copies the coming pieces to the preview before next runs. After a clear, PreviewHandOver
    // refreshes them again.
    ShowComingPieces(g);
    g.LockedThisTick = true;
    next(st, svc);
    AudioOf(svc).SamplePlayEx(st.sound.SoundEffects[sfx::Down], 44100 - 2500 + RngOf(svc).Random(5000));
}

void Gravity(State& st, Services& svc, const DirectionKeys& dk) {
    GameState& g = st.game;
    g.BannerTimer = 0;
    g.FallTimer -= 1;
    if (g.FallTimer != 0) return;
    // Reloaded before the latch test, so a soft-drop key that is still latched costs the piece a
    // whole delay and not just one tick.
    g.FallTimer = FallDelay(st);
    if (IsLatched(st.input, dk.softDrop)) return;  // held over from the last piece: stay put
    g.SoftDropCount = IsPressed(st.input, dk.softDrop) ? g.SoftDropCount + 1 : 0;

    const Step ahead = TravelStep(g.Direction);
    bool locks = false;
    // Looks for the far edge first; only a piece clear of it has the cells ahead tested. One cell
    // that cannot go on locks the whole piece.
    for (int i = 0; i < 4; ++i)
        if (AtFarEdge(g.Direction, g.ActivePiece.CellX[i], g.ActivePiece.CellY[i])) locks = true;
    if (!locks)
        for (int i = 0; i < 4; ++i)
            if (!Free(g, g.ActivePiece.CellX[i] + ahead.dx, g.ActivePiece.CellY[i] + ahead.dy)) locks = true;
    if (locks)
        Lock(st, svc);
    else
        MovePiece(g.ActivePiece, ahead);
}

void TryTurn(GameState& g, int orientation, bool rightTurn) {
    PieceRecord& p = g.ActivePiece;
    const Layout& rel = TurnLayout(p.Kind, orientation, rightTurn);
    // Cell 0 is the pivot. It is copied because the write loop below changes CellX[0] and CellY[0]
    // before the other cells are worked out.
    const int px = p.CellX[0], py = p.CellY[0];
    for (const CellXY& c : rel) {
        const int x = px + c.x, y = py + c.y;
        if (!InTravelRegion(g.Direction, x, y)) return;
        // A cell the piece covers already counts as open, whatever the field holds there.
        bool covered = false;
        for (int i = 0; i < 4; ++i)
            if (p.CellX[i] == x && p.CellY[i] == y) covered = true;
        if (!covered && g.Field[x][y].Filled) return;
    }
    // Nothing is written until every cell has passed, so a refused turn leaves orientation and
    // cells as they were.
    p.Orientation = static_cast<int8_t>(orientation);
    for (int i = 0; i < 4; ++i) {
        p.CellX[i] = static_cast<int8_t>(px + rel[i].x);
        p.CellY[i] = static_cast<int8_t>(py + rel[i].y);
    }
}

// The sound plays and the latch is set whether or not the turn fits.
void Turn(State& st, Services& svc, uint16_t key, sfx::Slot sound, bool rightTurn) {
    GameState& g = st.game;
    if (!Fires(st.input, key)) return;
    AudioOf(svc).SamplePlayEx(st.sound.SoundEffects[sound]);
    SetLatch(st.input, key);
    if (g.ActivePiece.Kind == 4) return;
    TryTurn(g, TurnedOrientation(g.ActivePiece.Orientation, rightTurn), rightTurn);
}

bool Moving(const GameState& g) { return g.GamePhase == phase::Move; }

}  // namespace

int FallDelay(const State& st) { return FallDelay(st.game.Mode, st.game.Level, st.frame.TickCount); }

int FallDelay(int mode, int level, int tick) {
    // Level 18 gives 4 ticks and 19 to 22 give 3; above that, even and odd ticks alternate between
    // 2 and 3.
    if (mode >= 2) {
        if (level <= 18) return 40 - 2 * level;
        if (level <= 22) return 3;
        return tick % 2 == 0 ? 2 : 3;
    }
    // The slope flattens after level 9: 22 ticks there, 20 at level 10, 4 at level 26, then 3 for
    // good. No branch returns less than 2, so the timer in Gravity is never loaded with 0.
    if (level <= 9) return 40 - 2 * level;
    if (level <= 26) return 30 - level;
    return 3;
}

void PreviewSwitch(State& st) {
    GameState& g = st.game;
    const uint16_t key = st.input.Keys.KeyNext;
    if (g.ShowNext == 1 && Fires(st.input, key)) {
        g.ShowNext = 0;
        // Without this latch the test below would see the same press and switch the preview
        // straight back on.
        SetLatch(st.input, key);
    }
    if (g.ShowNext == 0 && Fires(st.input, key)) {
        g.ShowNext = 1;
        SetLatch(st.input, key);
    }
}

// Every step tests the phase itself: a lock that ends the game stops the
// rest, a lock that brings a new piece lets the later steps act on it.
void PieceControl(State& st, Services& svc) {
    GameState& g = st.game;
    const KeyBindings& keys = st.input.Keys;
    if (Moving(g)) ShiftRepeat(st, KeysFor(keys, g.Direction));
    if (Moving(g)) {
        // The keys are looked up again for each step, because a lock in Gravity can bring a piece
        // with another direction.
        const DirectionKeys dk = KeysFor(keys, g.Direction);
        TryShift(st, dk.shiftA, dk.stepA);
        TryShift(st, dk.shiftB, dk.stepB);
    }
    if (Moving(g)) Gravity(st, svc, KeysFor(keys, g.Direction));
    if (Moving(g)) {
        // Key state only, not the latch: the piece speeds up while the key is held.
        const DirectionKeys dk = KeysFor(keys, g.Direction);
        // Cuts a longer wait to 2, so a held key gives a fall every second call. The timer is only
        // ever lowered here, and a shift key held as well keeps the normal speed.
        if (IsPressed(st.input, dk.softDrop) && !IsPressed(st.input, dk.shiftA) &&
            !IsPressed(st.input, dk.shiftB) && g.FallTimer > 2)
            g.FallTimer = 2;
    }
    if (Moving(g)) Turn(st, svc, keys.KeyTurnLeft, sfx::Turnleft, false);
    if (Moving(g)) Turn(st, svc, keys.KeyTurnRight, sfx::Turnright, true);
}

}  // namespace vx
