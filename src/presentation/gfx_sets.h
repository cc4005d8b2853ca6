// Graphics sets (a config.txt with its pictures and two fonts, one folder
// under gfx each), the shared pictures that lie in gfx itself, and the
// animation of the tile pictures.
#pragma once

#include <string>
#include <vector>

#include "core/state_fwd.h"
#include "presentation/assets.h"

namespace vx {

// Loads graphics set `number` from ProgramDir/gfx/<name>; an empty name (set 1
// when gfx has no sub-folder) reads gfx itself. On failure returns
// false with `error` naming the file and the line; the slots loaded before the
// failure keep their new contents, the rest keep their old ones. A font that
// does not load is no failure (it draws nothing); `fontProblems`, when
// given, gets a line for each saying why.
bool LoadGfxSet(State& st, Assets& assets, int number, std::string& error,
                std::vector<std::string>* fontProblems = nullptr);

// The shared pictures of the title and the endings, read from gfx (once per run).
bool LoadTitlePictures(const State& st, Assets& assets, std::string& error);
// The options-time pictures and fonts; a slot that already holds something is
// left as it is, so only the first visit of the options screen reads files.
bool LoadOptionsPictures(const State& st, Assets& assets, std::string& error);
// The options screens the sets bring of their own (part of the above).
bool LoadSetSkins(const State& st, Assets& assets, std::string& error);

// The files of gfx itself that the two above read (pictures and fonts), for
// the data folder's first check.
std::vector<std::string> SharedFiles();

// One tick of the tile animation (every "maingame" tick).
void TileAnimationStep(State& st);

}  // namespace vx
