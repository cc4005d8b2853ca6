#include "battle/battle_rules.h"

#include "battle/protocol.h"
#include "core/service_access.h"
#include "core/state.h"

namespace vx {

namespace {

constexpr uint8_t kGarbageTile = 9;

// Garbage is inserted at rows and columns 10 and 21, so a piece touching
// them has to get out of the way first.
bool FreeForGarbage(const GameState& g) {
    if (g.GamePhase != phase::Move) return false;
    for (int i = 0; i < 4; ++i) {
        const int x = g.ActivePiece.CellX[i], y = g.ActivePiece.CellY[i];
        if (x == 10 || x == 21 || y == 10 || y == 21) return false;
    }
    return true;
}

// The active piece moves with the arm only when it lies wholly in the part
// of the arm that shifts (lines lo..hi, ignoring the outermost line).
void MovePieceAlong(PieceRecord& p, bool alongX, int lo, int hi, int step) {
    auto& cells = alongX ? p.CellX : p.CellY;
    for (int v : cells)
        if (v < lo || v > hi) return;
    for (auto& v : cells) v = static_cast<int8_t>(v + step);
}

bool GameIsOver(const GameState& g) {
    return g.GamePhase == phase::Gameover || g.GamePhase == phase::Gameover2 || g.GamePhase == phase::Ende ||
           g.GamePhase == phase::Ende2;
}

void SetGarbage(Cell& c) {
    c.Filled = 1;
    c.Tile = kGarbageTile;
}

int HeightOf(const FieldArray& f, bool columns, int from, int to, int step) {
    for (int line = from; line != to + step; line += step)
        for (int k = 11; k <= 20; ++k) {
            const Cell& c = columns ? f[line][k] : f[k][line];
            if (c.Filled) return line;
        }
    return 0;
}

void ApplyAttack(State& st, Services& svc, const Message& attack) {
    AudioOf(svc).SamplePlayEx(st.sound.SoundEffects[sfx::Multi]);
    for (int k = 0; k < attack.lines; ++k) {
        if (attack.kind == MessageKind::AttackCross) {
            InsertGarbageLine(st, RngOf(svc).Range(1, 4));
        } else if (st.game.Mode == 0) {
            InsertGarbageLine(st, attack.direction);
        } else if (st.game.Mode == 2) {
            InsertGarbageRow(st, attack.direction);
        }
    }
}

// Each mode reads only its own height message; mode B shows none.
void TakeHeights(State& st, const Message& got) {
    BattleState& bt = st.battle;
    const int mode = st.game.Mode;
    if (mode == 2 && got.Is(MessageKind::WellHeight)) {
        bt.OppHeightTop = got.heights[0];
    } else if (mode == 0 && got.Is(MessageKind::ArmHeights)) {
        bt.OppHeightTop = got.heights[0];
        bt.OppHeightBottom = got.heights[1];
        bt.OppHeightLeft = got.heights[2];
        bt.OppHeightRight = got.heights[3];
    }
}

bool IsAttack(const Message& m) { return m.wellFormed && m.IsAttack(); }

}  // namespace

void InsertGarbageLine(State& st, int side) {
    if (side < 1 || side > 4) return;
    FieldArray& f = st.game.Field;
    PieceRecord& p = st.game.ActivePiece;
    const int hole = st.battle.GarbageHoles[side] + 10;
    switch (side) {
    case 1:  // left arm: columns 1..10 move outward to the left
        MovePieceAlong(p, true, 2, 9, -1);
        for (int x = 2; x <= 10; ++x)
            for (int y = 11; y <= 20; ++y) f[x - 1][y] = f[x][y];
        for (int y = 11; y <= 20; ++y)
            if (y == hole) f[10][y].Filled = 0; else SetGarbage(f[10][y]);
        break;
    case 2:  // top arm: rows 1..10 move up
        MovePieceAlong(p, false, 2, 9, -1);
        for (int y = 2; y <= 10; ++y)
            for (int x = 11; x <= 20; ++x) f[x][y - 1] = f[x][y];
        for (int x = 11; x <= 20; ++x)
            if (x == hole) f[x][10].Filled = 0; else SetGarbage(f[x][10]);
        break;
    case 3:  // right arm: columns 21..30 move outward to the right
        MovePieceAlong(p, true, 22, 29, +1);
        for (int x = 30; x >= 22; --x)
            for (int y = 11; y <= 20; ++y) f[x][y] = f[x - 1][y];
        for (int y = 11; y <= 20; ++y)
            if (y == hole) f[21][y].Filled = 0; else SetGarbage(f[21][y]);
        break;
    case 4:  // bottom arm: rows 21..30 move down
        MovePieceAlong(p, false, 22, 29, +1);
        for (int y = 30; y >= 22; --y)
            for (int x = 11; x <= 20; ++x) f[x][y] = f[x][y - 1];
        for (int x = 11; x <= 20; ++x)
            if (x == hole) f[x][21].Filled = 0; else SetGarbage(f[x][21]);
        break;
    }
}

void InsertGarbageRow(State& st, int holeSide) {
    if (holeSide < 1 || holeSide > 4) return;
    FieldArray& f = st.game.Field;
    MovePieceAlong(st.game.ActivePiece, false, 2, 127, -1);  // any y >= 2
    for (int y = 1; y <= 19; ++y)
        for (int x = 11; x <= 20; ++x) f[x][y] = f[x][y + 1];
    const int hole = st.battle.GarbageHoles[holeSide] + 10;
    for (int x = 11; x <= 20; ++x)
        if (x == hole) f[x][20].Filled = 0; else SetGarbage(f[x][20]);
}

std::array<int, 4> StackHeights(const State& st) {
    const FieldArray& f = st.game.Field;
    const auto fromTop = [](int y) { return y ? 11 - y : 0; };
    const auto fromBottom = [](int y) { return y ? y - 20 : 0; };
    if (st.game.Mode == 2) {
        const int y = HeightOf(f, false, 1, 20, 1);
        return {y ? 21 - y : 0, 0, 0, 0};
    }
    return {fromTop(HeightOf(f, false, 1, 10, 1)), fromBottom(HeightOf(f, false, 30, 21, -1)),
            fromTop(HeightOf(f, true, 1, 10, 1)), fromBottom(HeightOf(f, true, 30, 21, -1))};
}

std::string HeightMessage(const State& st) {
    if (st.game.Mode != 0 && st.game.Mode != 2) return {};
    return WriteMessage(HeightsMessage(st.game.Mode, StackHeights(st)));
}

void BattleGameStep(State& st, Services& svc) {
    if (!st.frame.BattleActive) return;
    BattleState& bt = st.battle;
    std::string& msg = bt.CurrentMessage;
    // A malformed attack is dropped before it can take the waiting place of
    // a good one.
    if (const Message got = ReadMessage(msg); got.IsAttack() && !got.wellFormed) msg = kNoMessage;

    for (;;) {
        bt.DisplacedMessage.clear();
        const bool free = FreeForGarbage(st.game);
        if (free && !bt.DeferredAttack.empty()) {
            bt.DisplacedMessage = msg;
            msg = std::move(bt.DeferredAttack);
            bt.DeferredAttack.clear();
        }
        if (IsAttack(ReadMessage(msg)) && !free) {
            bt.DeferredAttack = msg;  // one waits; a second replaces it
            msg = kNoMessage;
        }
        if (const Message got = ReadMessage(msg); IsAttack(got)) ApplyAttack(st, svc, got);
        if (bt.DisplacedMessage.empty()) break;
        msg = bt.DisplacedMessage;
    }

    // Once this game is over its end is counted (a loss when both sides
    // topped out together), and a later "kaputt" must not turn it into a
    // win on the screen nor start the end phases again.
    const Message got = ReadMessage(msg);
    if (got.Is(MessageKind::Kaputt) && !GameIsOver(st.game)) {
        st.game.GamePhase = phase::Gameover;
        bt.BattleWon = 1;
    }
    TakeHeights(st, got);

    const int tick = st.frame.TickCount;
    if ((tick == 2 || tick == 26) && st.game.GamePhase == phase::Move) {
        std::string heights = HeightMessage(st);
        if (!heights.empty()) bt.OutSlot = std::move(heights);
    }
}

}  // namespace vx
