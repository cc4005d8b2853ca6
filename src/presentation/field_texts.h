// The texts the game screen draws over the field: the pause text, the
// countdown and the result, each centred on the cross on a plate of the
// set, so that it reads over whatever the field holds.
#pragma once

#include "presentation/game_frame.h"

namespace vx::game_draw {

void GameOverText(GameFrame& f);
void PauseText(GameFrame& f);
void Countdown(GameFrame& f);

}  // namespace vx::game_draw
