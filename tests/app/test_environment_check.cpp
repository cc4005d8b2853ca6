/*
 * Checks the messages that tell a player why no window or save folder can be had, where an empty
 * string means no problem. The display table asks twice: once from the environment alone, then
 * again with the driver that was chosen. The folder test works on real files in a temporary
 * directory.
 */
#include "app/environment_check.h"

#include <gtest/gtest.h>

#include <map>

#include "frontend/temp_dir.h"

namespace vx {
namespace {

EnvLookup Env(std::map<std::string, std::string> vars) {
    // The lambda owns the map, so the pointers it returns stay valid while it lives. A name not in
    // the map gives null, as getenv does.
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

TEST(EnvironmentCheck, ADisplayIsNeededUnlessTheUserNamesADriver) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* chosenDriver;
        bool refusedBefore, refusedAfter;
    } cases[] = {
        {{{"DISPLAY", ":0"}}, "x11", false, false},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, "wayland", false, false},
        {{}, "offscreen", true, true},  // where SDL would fall back to
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, "offscreen", true, true},  // set but empty is unset
        // DISPLAY names a desktop that cannot be reached: SDL falls back.
        {{{"DISPLAY", ":99"}}, "offscreen", false, true},
        {{{"DISPLAY", ":99"}}, "dummy", false, true},
        // Asked for by the user: an invisible window is what was wanted.
        {{{"SDL_VIDEODRIVER", "offscreen"}}, "offscreen", false, false},
        {{{"SDL_VIDEODRIVER", "dummy"}}, "dummy", false, false},
    };
    for (const Case& c : cases) {
        const EnvLookup env = Env(c.env);
        const std::string before = DisplayProblem(env), after = VideoDriverProblem(c.chosenDriver, env);
        EXPECT_EQ(!before.empty(), c.refusedBefore) << c.chosenDriver << ": " << before;
        EXPECT_EQ(!after.empty(), c.refusedAfter) << c.chosenDriver << ": " << after;
        // An early refusal has to name the variable the player can set.
        if (c.refusedBefore) {
            EXPECT_NE(before.find("DISPLAY"), std::string::npos) << before;
        }
    }
}

using EnvironmentSaves = test::TempDirTest;

TEST_F(EnvironmentSaves, ASaveFolderThatCannotBeMadeIsNamed) {
    // "plain" is a file, so no folder can be made beneath it, while the missing parents under
    // "home" are no obstacle.
    Put("plain", "x");
    EXPECT_EQ(SaveFolderProblem(Path("home/.local/share/vendrix")), "");
    const std::string blocked = Path("plain/.local/share/vendrix");
    EXPECT_NE(SaveFolderProblem(blocked).find("\"" + blocked + "\""), std::string::npos);
    EXPECT_NE(SaveFolderProblem("").find("HOME"), std::string::npos);
    EXPECT_NE(SaveFolderProblem("").find("without saving"), std::string::npos);
}

}  // namespace
}  // namespace vx
