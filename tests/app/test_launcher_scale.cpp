#include "app/launcher_scale.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/launcher/launcher.h"

namespace vx {
namespace {

TEST(LauncherScale, FollowsTheDesktopAndAlwaysFits) {
    struct Case {
        LauncherDesktop desk;
        const char* setting;
        float scale;
    };
    const Case cases[] = {
        {{1024, 768, 96}, nullptr, 1.5f},    // the smallest display it must suit
        {{1280, 1024, 96}, nullptr, 2.0f},
        {{1920, 1050, 96}, nullptr, 2.25f},  // 1080p less a panel
        {{3840, 2160, 96}, nullptr, 4.5f},
        {{640, 480, 96}, nullptr, 1.0f},     // never below the layout's own size
        {{1366, 768, 220}, nullptr, 2.25f},  // a dense small screen: by DPI, as far as it fits
        {{0, 0, 0}, nullptr, 2.0f},          // nothing known: the larger default
        {{1920, 1050, 96}, "1", 1.0f},       // the player's own choice
        {{1920, 1050, 96}, "1.6", 1.5f},     // in quarters
        {{1024, 768, 96}, "4", 2.5f},        // but no larger than the desktop
        {{1920, 1050, 96}, "big", 2.25f},    // not a number: as if unset
        {{1920, 1050, 96}, "-2", 2.25f},
        {{1920, 1050, 96}, "2x", 2.25f},
    };
    for (const Case& c : cases) {
        const float s = ChooseLauncherScale(c.desk, c.setting);
        EXPECT_FLOAT_EQ(s, c.scale) << c.desk.usableWidth << "x" << c.desk.usableHeight << " dpi " << c.desk.dpi
                                    << " setting " << (c.setting ? c.setting : "none");
        if (c.desk.usableWidth > 0 && s > 1) {
            EXPECT_LE(std::lround(TForm2::kClientWidth * s), c.desk.usableWidth);
            EXPECT_LE(std::lround(TForm2::kClientHeight * s), c.desk.usableHeight);
        }
    }
}

}  // namespace
}  // namespace vx
