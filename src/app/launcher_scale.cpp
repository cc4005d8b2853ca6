#include "app/launcher_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/launcher/launcher.h"

namespace vx {

namespace {

constexpr float kUnknownDesktopScale = 2;
// About this much of the desktop's height (and at most this much of its
// width): a dialog, not a second game window.
constexpr float kShareOfHeight = 0.55f, kShareOfWidth = 0.55f;
// Room left around the window for its title bar and frame.
constexpr float kFitShare = 0.9f;

float Quarters(float s) { return std::floor(s * 4) / 4; }

}  // namespace

float ChooseLauncherScale(const LauncherDesktop& desk, const char* setting) {
    const float w = TForm2::kClientWidth, h = TForm2::kClientHeight;
    const bool known = desk.usableWidth > 0 && desk.usableHeight > 0;
    const float fit = known ? std::min(desk.usableWidth * kFitShare / w, desk.usableHeight * kFitShare / h) : 8;

    float wanted = kUnknownDesktopScale;
    if (known) wanted = std::min(desk.usableHeight * kShareOfHeight / h, desk.usableWidth * kShareOfWidth / w);
    // A dense screen that is small in pixels still wants its letters a
    // readable size in millimetres.
    if (desk.dpi > 0) wanted = std::max(wanted, desk.dpi / 96);
    if (setting && *setting) {
        char* end = nullptr;
        const float asked = std::strtof(setting, &end);
        if (end != setting && *end == '\0' && std::isfinite(asked) && asked > 0) wanted = asked;
    }
    return std::max(1.0f, Quarters(std::min(wanted, fit)));
}

}  // namespace vx
