// The data folder is looked at before any window: the real generated data
// passes, and every way a folder can lack it is refused with the path named.
#include "presentation/data_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "fixtures.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

TEST(DataCheck, TheGeneratedDataPasses) { EXPECT_EQ(CheckDataFolder(VX_GAME_DIR), ""); }

TEST(DataCheck, AFolderWithoutTheGamesFilesIsRefusedNamingThePath) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string& copy)> spoil;  // returns the folder to check
        std::string mustName;                                       // relative to the copy
        const char* says;
    } cases[] = {
        {"missing", [](const std::string& d) { return d + "/nowhere"; }, "nowhere", "does not exist"},
        {"a plain file", [](const std::string& d) { std::ofstream(d + "/plain") << "x"; return d + "/plain"; },
         "plain", "is not a folder"},
        {"empty", [](const std::string& d) { fs::create_directory(d + "/empty"); return d + "/empty"; },
         "empty/gfx", "is missing"},
        {"a picture missing", [](const std::string& d) { fs::remove(d + "/game/gfx/torveklogo.tga"); return d + "/game"; },
         "game/gfx/torveklogo.tga", "is missing"},
        {"a font missing", [](const std::string& d) { fs::remove(d + "/game/gfx/launchtext.fnt"); return d + "/game"; },
         "game/gfx/launchtext.fnt", "is missing"},
        {"a picture that is a folder",
         [](const std::string& d) {
             fs::remove(d + "/game/gfx/mouse.tga");
             fs::create_directory(d + "/game/gfx/mouse.tga");
             return d + "/game";
         },
         "game/gfx/mouse.tga", "is missing"},
        // Present, but a screen would load nothing from them.
        {"a cut picture",
         [](const std::string& d) {
             fs::resize_file(d + "/game/gfx/mouse.tga", fs::file_size(d + "/game/gfx/mouse.tga") / 2);
             return d + "/game";
         },
         "game/gfx/mouse.tga", "does not load"},
        {"a font whose page is cut",
         [](const std::string& d) {
             fs::resize_file(d + "/game/gfx/opttext.tga", 40);
             return d + "/game";
         },
         "game/gfx/opttext.fnt", "does not load"},
        {"no graphics set",
         [](const std::string& d) {
             for (const auto& e : fs::directory_iterator(d + "/game/gfx"))
                 if (e.is_directory()) fs::remove_all(e.path());
             return d + "/game";
         },
         "game/gfx", "no graphics set"},
    };
    for (const Case& c : cases) {
        test::TempDir tmp;
        // Only gfx matters here; a copy of it keeps the case quick.
        fs::create_directories(tmp.path() + "/game");
        fs::copy(std::string(VX_GAME_DIR) + "/gfx", tmp.path() + "/game/gfx", fs::copy_options::recursive);
        ASSERT_EQ(CheckDataFolder(tmp.path() + "/game"), "") << c.name;
        const std::string msg = CheckDataFolder(c.spoil(tmp.path()));
        EXPECT_NE(msg.find("\"" + tmp.path() + "/" + c.mustName + "\""), std::string::npos) << c.name << ": " << msg;
        EXPECT_NE(msg.find(c.says), std::string::npos) << c.name << ": " << msg;
        EXPECT_NE(msg.find("--data"), std::string::npos) << c.name << ": says what to do: " << msg;
    }
}

}  // namespace
}  // namespace vx
