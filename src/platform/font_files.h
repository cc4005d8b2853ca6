// The system's fonts, for the launcher's lettering: its layout is measured in
// DejaVu Sans, which distributions install in different places (Debian's
// fonts-dejavu-core, others' dejavu-sans-fonts), so fontconfig says where.
#pragma once

#include <string>

namespace vx {

// The file of `family` (regular or bold) that fontconfig finds, or, when the
// system lacks that family, the TrueType face it offers in its place (a
// launcher in another sans is still readable; the built-in bitmap font cuts
// its labels). "" when there is no TrueType face at all. `substituted` tells
// whether the file is such a stand-in.
std::string FindFontFile(const std::string& family, bool bold, bool* substituted = nullptr);

}  // namespace vx
