// How large the launcher is drawn: its 332x256 layout scaled to the desktop
// it opens on, so that its 11 px lettering is not a squint on a large
// screen, yet the whole dialog still fits a 1024x768 one.
#pragma once

namespace vx {

struct LauncherDesktop {
    int usableWidth = 0, usableHeight = 0;  // the display less its panels; 0 when unknown
    float dpi = 0;                          // the display's diagonal DPI; 0 when unknown
};

// The factor, in steps of a quarter, from 1 up. `setting` is the
// VENDRIX_LAUNCHER_SCALE a player may give ("2", "1.5"); null or not a
// number leaves the choice to the desktop. Whatever is asked, the window
// never grows past the desktop's usable area.
float ChooseLauncherScale(const LauncherDesktop& desk, const char* setting);

}  // namespace vx
