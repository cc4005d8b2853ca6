// The launcher dressed as a part of the game: the night blue of its menus,
// the gold of its name, the same face, rounded panels.
#pragma once

#include <imgui.h>

#include <string>

namespace vx {

// Colours, rounding and frames over the dialog's layout (which stays as
// ClassicStyle sets it up); call once after that, with a context current.
void ApplyLauncherStyle();

// The single-tone lines the dialog's panels, separators and group frames
// are drawn in, and the ticks under the port bar.
ImU32 LauncherLineColour();
ImU32 LauncherTickColour(bool enabled);

// What the port position means on the network: "TCP 47047" for position
// 47 with the default base (the base the game takes from its environment).
std::string RealPortText(int position);

}  // namespace vx
