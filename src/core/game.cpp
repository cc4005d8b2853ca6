#include "core/game.h"

#include "core/latches.h"
#include "core/rules.h"
#include "core/state.h"

namespace vx {

// Each step tests GamePhase itself, so a phase entered by one step already
// runs the later steps of the same tick.
void MaingameTick(State& st, Services& svc, GameHooks& hooks) {
    GameState& g = st.game;
    g.LockedThisTick = false;
    const int8_t kindAtTickStart = g.ActivePiece.Kind;

    if (st.frame.BattleActive) hooks.BattleGameStep();
    ReleaseLatches(st.input);
    LevelCheck(st, svc);
    PauseAndQuit(st, svc);
    PreviewSwitch(st);
    hooks.TileAnimationStep();
    PieceControl(st, svc);
    ClearingPhases(st, svc, hooks);
    GamePhases(st, svc, hooks, kindAtTickStart);
}

}  // namespace vx
