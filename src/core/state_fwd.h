// The names of the game state and of its parts, for headers that only pass
// them on by reference.
#pragma once

namespace vx {

struct State;
struct FrameState;
struct GameState;
struct InputState;
struct KeyBindings;
struct PieceRecord;
struct MenuState;
struct HiScoreState;
struct SoundState;
struct GfxState;
struct EndingState;
struct BattleState;

}  // namespace vx
