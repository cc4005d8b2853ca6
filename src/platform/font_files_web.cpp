// A page has no fontconfig: the page's files hold the two DejaVu faces at
// the place Debian keeps them (cmake/web_page.cmake preloads them there).
#include "platform/font_files.h"

namespace vx {

std::string FindFontFile(const std::string& family, bool bold, bool* substituted) {
    if (substituted) *substituted = false;
    if (family != "DejaVu Sans") return {};
    return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

}  // namespace vx
