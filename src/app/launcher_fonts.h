// The launcher's two faces, DejaVu Sans and DejaVu Sans Bold, wherever the
// system keeps them; told once on stderr when it has to do without.
#pragma once

#include <string>

namespace vx {

// The font file for the launcher's regular or bold lettering; "" when the
// system has no TrueType face at all (the launcher then uses Dear ImGui's own).
std::string LauncherFontFile(bool bold);

}  // namespace vx
