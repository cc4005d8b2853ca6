// Drawing "Games on this network" inside the launcher's window.
#pragma once

#include <imgui.h>

#include <functional>
#include <vector>

#include "app/launcher_games.h"

namespace vx {

// The list over the whole dialog, as the replay list has it; what may open
// a message box goes into `later`.
void DrawGamesList(GamesOnNetwork& games, ImFont* titleFont, std::vector<std::function<void()>>& later);
// The small button at `at` (window coordinates) beside the name box that opens the list.
void DrawGamesButton(GamesOnNetwork& games, ImVec2 at, ImVec2 size);

}  // namespace vx
