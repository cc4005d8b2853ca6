// The running game: every phase in modes A, B and C, each banner at three
// sizes, and a battle with the opponent's marks on all four arms.
#include "core/hooks.h"
#include "core/pieces.h"
#include "core/rng.h"
#include "core/rules.h"
#include "core/services.h"
#include "core/state.h"
#include "gallery.h"

namespace vx::gallery {

namespace {

void Fill(GameState& g, int x, int y, int tile) {
    g.Field[x][y].Filled = 1;
    g.Field[x][y].Tile = static_cast<uint8_t>(tile);
}

// A field as a game in progress leaves it: the centre partly built up from
// the sides the pieces came from (only from below in mode C), a few
// garbage blocks, and one full row that the line phases blink.
void BuildField(GameState& g) {
    Rng rng(7 + g.Mode);
    const bool modeC = g.Mode == 2;
    for (int x = 11; x <= 20; ++x)
        for (int y = 11; y <= 20; ++y) {
            const bool nearEdge = modeC ? y >= 15 : (x <= 12 || x >= 19 || y <= 12 || y >= 19);
            if (nearEdge && rng.Random(100) < 70) Fill(g, x, y, 1 + rng.Random(7));
        }
    if (g.Mode == 1)
        for (int i = 0; i < 12; ++i) {
            // One draw per statement: as two arguments of one call their order
            // was the compiler's (GCC and clang differ). The row first keeps
            // the pictures GCC has always drawn.
            const int y = 11 + rng.Random(10);
            const int x = 11 + rng.Random(10);
            Fill(g, x, y, 8);
        }
    for (int x = 11; x <= 20; ++x) Fill(g, x, 19, 1 + (x % 7));
    g.FullRows[19] = 1;
}

// Moves the entry layout of this kind and direction by dx, dy. The caller picks an offset that
// suits the direction, as nothing here checks for filled cells or the field's edge.
void ActivePiece(GameState& g, int kind, int direction, int dx, int dy) {
    const Layout& cells = EntryLayout(kind, direction);
    g.ActivePiece.Kind = static_cast<int8_t>(kind);
    for (int i = 0; i < 4; ++i) {
        g.ActivePiece.CellX[i] = static_cast<int8_t>(cells[i].x + dx);
        g.ActivePiece.CellY[i] = static_cast<int8_t>(cells[i].y + dy);
    }
    g.Direction = static_cast<int8_t>(direction);
}

// The preview takes the layout of direction 1 without an offset, whatever direction the active
// piece has.
void Preview(PieceRecord& p, int kind) {
    const Layout& cells = EntryLayout(kind, 1);
    p.Kind = static_cast<int8_t>(kind);
    for (int i = 0; i < 4; ++i) {
        p.PreviewX[i] = cells[i].x;
        p.PreviewY[i] = cells[i].y;
    }
}

// The common start of the game shots: a full running game in the given mode. It leaves GamePhase
// alone, so each shot sets its own phase afterwards and overrides what it needs.
void Game(State& st, int mode) {
    GameState& g = st.game;
    st.frame.ScreenState = screen::Maingame;
    st.frame.FadeLevel = 255;
    g.Mode = static_cast<uint8_t>(mode);
    g.Level = mode == 1 ? 9 : 7;
    g.High = mode == 1 ? 3 : 0;
    g.Score = mode == 2 ? 2468100 : 1234567;
    g.Lines = mode == 1 ? 12 : 168;
    g.ClearCounts = {98, 24, 7, 3, 11, 5, 2, 1};
    g.Fading = 1;
    g.Borderline = 1;
    g.ShowNext = 1;
    g.DimAmount = 120;
    BuildField(g);
    ActivePiece(g, 3, mode == 2 ? 1 : 2, mode == 2 ? 0 : -4, mode == 2 ? 4 : 0);
    Preview(g.ShownNext, 6);
    Preview(g.ShownNextOld, 3);
    g.PreviewFade = 60;
    g.ShownQueue1 = 1;
    g.ShownQueue2 = 4;
    g.ShownQueue3 = 7;
    for (int k = 1; k <= 10; ++k) st.gfx.TileFrame[k] = 1;
    const char* names[5] = {"ANN", "BEN", "CLA", "DAN", "EVA"};  // names keep three letters
    for (int m = 0; m < 3; ++m)
        for (int n = 1; n <= 5; ++n) {
            st.hi.HiNames[m][n] = names[n - 1];
            // Whole-number division keeps each table falling from place 1 to 5 and makes the modes
            // differ: place 2 of mode B is 9999999 / 2 / 2 = 2499999.
            st.hi.HiScores[m][n] = 9999999 / n / (m + 1);
        }
    // After the loop, or "CLA" would overwrite it. Place 3 of the mode being drawn then shows the
    // umlauts.
    st.hi.HiNames[mode][3] = kUmlautName;
    st.hi.LineRecords = {412, 0, 9999};
}

// Needs Game first, because the trail is worked out from the active piece and its direction. It
// clears FullRows, so the full row from BuildField stays as plain blocks.
void Move(State& st) {
    GameState& g = st.game;
    g.GamePhase = phase::Move;
    g.FullRows = {};
    g.SpawnFlash = 150;
    g.DecorFadeA = 90;
    g.DecorPosA = {120, 80};
    g.DecorFadeB = 40;
    g.DecorPosB = {190, 95};
    // The fade trail the piece leaves on its way in.
    for (int i = 0; i < 4; ++i) {
        const int x = g.ActivePiece.CellX[i], y = g.ActivePiece.CellY[i];
        // Direction 1 trails upwards (back = 0, y falls), the other directions to the right (back
        // = 1, x grows). A cell at x = 12 with direction 2 marks 13, 14 and 15, with strengths 70,
        // 40 and 10.
        const int back = g.Direction == 1 ? 0 : 1;
        for (int step = 1; step <= 3; ++step) {
            const int fx = x + back * step, fy = y - (1 - back) * step;
            // The range tests come before the Field lookup, so no cell outside 1 to 30 is read.
            // Filled cells get no trail.
            if (fx < 1 || fx > 30 || fy < 1 || fy > 30 || g.Field[fx][fy].Filled) continue;
            g.FadeCells[fx][fy] = FadeCell{1, static_cast<uint8_t>(g.ActivePiece.Kind), 100 - 30 * step};
        }
    }
}

// The end of a game as the rules play it: the game-over phases fill the
// field and empty the cross again, then the end phase counts down; the
// picture is taken once `done` holds. Sound and input do nothing here.
template <typename Done>
void PlayEnd(State& st, Done done) {
    Rng rng(3);
    AudioOps audio;
    InputDevice input;
    Ui ui;
    // The services point at the locals above, so svc must not outlive this call.
    Services svc{&rng, &audio, &input, &ui};
    GameHooks hooks;
    GameState& g = st.game;
    g.FullRows = {};
    g.GamePhase = phase::Gameover;
    // `done` is tested before each tick, so the state stays at the first match. The cap of 2000
    // ends the loop if it never matches, and the picture then shows wherever the game has got to.
    for (int tick = 0; tick < 2000 && !done(g); ++tick) GamePhases(st, svc, hooks, g.ActivePiece.Kind);
}

void Battle(State& st, int mode) {
    st.frame.BattleActive = 1;
    st.battle.Wins = 3;
    st.battle.Losses = 2;
    st.battle.OppHeightTop = mode == 2 ? 14 : 6;
    st.battle.OppHeightRight = 4;
    st.battle.OppHeightBottom = 10;
    st.battle.OppHeightLeft = 2;
}

}  // namespace

std::vector<Shot> GameShots() {
    std::vector<Shot> shots;
    for (int mode = 0; mode <= 2; ++mode) {
        const std::string m = std::string("game-mode-") + char('a' + mode) + "-";
        auto base = [mode](State& st) { Game(st, mode); };
        shots.push_back({m + "1-fade-in", [base](State& st) {
                             base(st);
                             st.game.GamePhase = phase::Start;
                             st.frame.FadeLevel = 120;
                         }});
        const std::pair<const char*, int> counts[] = {{"2-count-2", 40}, {"2-count-1", 90}, {"2-count-go", 140}};
        for (const auto& count : counts) {
            const int step = count.second;
            shots.push_back({m + count.first, [base, step](State& st) {
                                 base(st);
                                 st.game.GamePhase = phase::Start2;
                                 st.game.PhaseStep = step;
                                 st.game.PhaseValue = (step - 20) % 50;
                             }});
        }
        shots.push_back({m + "3-move", [base](State& st) { base(st); Move(st); }});
        // The next piece alone once the one before it has faded out, the
        // long kind, which is centred in its well across and down.
        shots.push_back({m + "3-move-next-settled", [base](State& st) {
                             base(st);
                             Move(st);
                             Preview(st.game.ShownNext, 1);
                             st.game.PreviewFade = 0;
                         }});
        // Mode C counts rows only: no crossing clears and no wrong lines.
        for (int k = 0; k < (mode == 2 ? 4 : 8); ++k)
            for (int timer : {95, 250, 380})
                shots.push_back({m + "4-banner-" + Name(clear::Kinds[k]) + "-" + std::to_string(timer),
                                 [base, k, timer](State& st) {
                                     base(st);
                                     GameState& g = st.game;
                                     g.GamePhase = phase::Bustaline;
                                     g.ClearKind = clear::Kinds[k];
                                     g.BannerTimer = timer;
                                     g.PhaseStep = 30;
                                     g.PhaseValue = 110;
                                     if (k >= 4) g.FullColumns[13] = 1;
                                 }});
        if (mode != 2)
            shots.push_back({m + "5-wrong-line", [base](State& st) {
                                 base(st);
                                 st.game.GamePhase = phase::Wrongline;
                                 st.game.FullColumns[14] = 1;
                                 st.game.PhaseValue = 90;
                             }});
        shots.push_back({m + "6-pause", [base](State& st) {
                             base(st);
                             Move(st);
                             st.game.GamePhase = phase::Pause;
                         }});
        shots.push_back({m + "7-game-over-filling", [base](State& st) {
                             base(st);
                             PlayEnd(st, [](const GameState& g) {
                                 return g.GamePhase == phase::Gameover && g.GameOverStep >= 20;
                             });
                         }});
        shots.push_back({m + "7-game-over", [base](State& st) {
                             base(st);
                             PlayEnd(st, [](const GameState& g) {
                                 return g.GamePhase == phase::Gameover2 && g.GameOverStep >= 30;
                             });
                         }});
        if (mode == 1) continue;  // mode B is not played in a battle
        shots.push_back({m + "8-battle", [base, mode](State& st) {
                             base(st);
                             Battle(st, mode);
                             Move(st);
                         }});
        for (bool won : {true, false})
            shots.push_back({m + (won ? "9-battle-you-win" : "9-battle-you-loose"), [base, mode, won](State& st) {
                                 base(st);
                                 Battle(st, mode);
                                 st.battle.BattleWon = won;
                                 PlayEnd(st, [](const GameState& g) {
                                     return g.GamePhase == phase::Ende && g.EndTimer <= 300;
                                 });
                             }});
    }
    return shots;
}

}  // namespace vx::gallery
