// The generator's steps, one per group of files; each writes into the
// folder it is given and throws std::runtime_error when it cannot.
#pragma once

#include <string>

#include "font_raster.h"

namespace vx::assetgen {

void MakeSharedFonts(const std::string& gfxDir);
// The face of the rocket launch's countdown digits ("launchtext").
TrueTypeFont CountdownFace();
void MakeTitlePictures(const std::string& gfxDir);
void MakeMenuPictures(const std::string& gfxDir);
// The options screen: the game's own and one in every set's folder.
void MakeOptionsSkins(const std::string& gfxDir);
void MakeEndingPictures(const std::string& gfxDir);
void MakeRocketPictures(const std::string& gfxDir);
void MakeLauncherPictures(const std::string& gfxDir);
void MakeGraphicsSets(const std::string& gfxDir);
void MakeSoundEffects(const std::string& soundDir);
void MakeTunes(const std::string& musicDir);

}  // namespace vx::assetgen
