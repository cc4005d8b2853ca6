#include "core/direction.h"
#include "core/pieces.h"
#include "core/rules.h"
#include "core/service_access.h"

#include "core/latches.h"
#include "core/state.h"

namespace vx {

namespace {

void Place(PieceRecord& p, const Layout& cells, bool preview) {
    for (int i = 0; i < 4; ++i) {
        (preview ? p.PreviewX : p.CellX)[i] = cells[i].x;
        (preview ? p.PreviewY : p.CellY)[i] = cells[i].y;
    }
}

}  // namespace

// Both players of a battle read the same sequence by the same index rule,
// so they get the same pieces; the last four entries are never used.
int SequenceKind(BattleState& b) {
    if (b.SequenceIndex < 1 || b.SequenceIndex > 1000) b.SequenceIndex = 1;
    const int kind = b.PieceSequence[b.SequenceIndex];
    b.SequenceIndex += 1;
    if (b.SequenceIndex > kLastSequenceIndex) b.SequenceIndex = 1;
    return kind;
}

int DrawPieceKind(GameState& g, Rng& rng) {
    if (g.DealtNext < g.DealtKinds.size()) return g.DealtKinds[g.DealtNext++];
    return 1 + rng.Random(7);
}

void next(State& st, Services& svc) {
    GameState& g = st.game;
    KeyBindings& keys = st.input.Keys;
    // A direction key held over from the last piece is no fresh press for this one.
    SetLatch(st.input, keys.KeyDown);
    SetLatch(st.input, keys.KeyUp);
    SetLatch(st.input, keys.KeyRight);
    SetLatch(st.input, keys.KeyLeft);

    g.Direction = static_cast<int8_t>(NextDirection(g.Direction, g.Mode));
    g.SpawnFlash = 200;
    g.ActivePiece = g.NextPiece;

    bool blocked = false;
    for (int i = 0; i < 4; ++i)
        if (g.Field[g.ActivePiece.CellX[i]][g.ActivePiece.CellY[i]].Filled) blocked = true;
    if (blocked) {
        // Written in so that the player sees where it collided.
        g.GamePhase = phase::Gameover;
        for (int i = 0; i < 4; ++i) {
            Cell& c = g.Field[g.ActivePiece.CellX[i]][g.ActivePiece.CellY[i]];
            c.Filled = 1;
            c.Tile = static_cast<uint8_t>(g.ActivePiece.Kind);
        }
    }

    g.NextPiece.Kind = static_cast<int8_t>(g.Queue1);
    g.Queue1 = g.Queue2;
    g.Queue2 = g.Queue3;
    g.Queue3 = st.frame.BattleActive ? SequenceKind(st.battle) : DrawPieceKind(g, RngOf(svc));

    const int nd = NextDirection(g.Direction, g.Mode);
    g.NextPiece.Orientation = static_cast<int8_t>(nd);
    Place(g.NextPiece, EntryLayout(g.NextPiece.Kind, 1), true);
    Place(g.NextPiece, EntryLayout(g.NextPiece.Kind, nd), false);
}

}  // namespace vx
