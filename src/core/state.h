// The whole game state: plain structs, one per subsystem, gathered in
// `State`, which the game form `TForm1` owns. Logic lives in free functions
// over these structs (one file per subsystem); nothing here has behaviour.
//
// Each part lives in a header of the subsystem that owns it, so that a file
// which needs one part includes only that one and a change to a part rebuilds
// only what reads it. Only code that reaches into `State` itself includes
// this header; a header that merely passes a `State&` on includes
// "core/state_fwd.h".
#pragma once

#include "battle/battle_state.h"
#include "core/frame_state.h"
#include "core/game_state.h"
#include "core/input_state.h"
#include "core/state_fwd.h"
#include "frontend/hiscore_state.h"
#include "frontend/menu_state.h"
#include "frontend/sound_state.h"
#include "presentation/ending_state.h"
#include "presentation/gfx_state.h"

namespace vx {

struct State {
    FrameState frame;
    GameState game;
    InputState input;
    MenuState menu;
    HiScoreState hi;
    SoundState sound;
    GfxState gfx;
    EndingState ending;
    BattleState battle;
};

}  // namespace vx
