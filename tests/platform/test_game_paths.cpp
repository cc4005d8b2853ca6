#include "platform/game_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "frontend/temp_dir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

using GamePaths = test::TempDirTest;

EnvLookup Env(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

TEST_F(GamePaths, DataFolderIsBesideTheProgramOrInstalledUnderShare) {
    fs::create_directories(Path("build/game/gfx"));
    fs::create_directories(Path("usr/bin"));
    fs::create_directories(Path("usr/share/vendrix/gfx"));
    fs::create_directories(Path("empty/bin"));
    struct Case {
        const char* exeDir;
        const char* want;
    } cases[] = {
        {"build/game", "build/game"},
        {"build/game/", "build/game"},  // SDL hands the folder with a slash
        {"usr/bin", "usr/share/vendrix"},
        {"empty/bin", "empty/bin"},  // nothing anywhere: named after the program's folder
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataDirBesideExecutable(Path(c.exeDir)), Path(c.want)) << c.exeDir;
}

TEST_F(GamePaths, SaveFolderChoice) {
    fs::create_directories(Path("game/gfx"));
    fs::create_directories(Path("prefix/share/vendrix/gfx"));
    const std::string home = Path("home");
    struct Case {
        const char* dataDir;
        std::map<std::string, std::string> env;
        std::string want;
    } cases[] = {
        {"game", {{"HOME", home}}, Path("game")},  // a writable build or portable copy
        {"prefix/share/vendrix", {{"HOME", home}}, home + "/.local/share/vendrix"},
        {"prefix/share/vendrix", {{"HOME", home}, {"XDG_DATA_HOME", Path("xdg")}}, Path("xdg/vendrix")},
        // A relative XDG_DATA_HOME is to be ignored.
        {"prefix/share/vendrix", {{"HOME", home}, {"XDG_DATA_HOME", "rel"}}, home + "/.local/share/vendrix"},
        {"prefix/share/vendrix", {}, Path("prefix/share/vendrix")},  // no home at all
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseSaveDir(Path(c.dataDir), Env(c.env)), c.want) << c.dataDir;
}

TEST_F(GamePaths, UnwritableProgramFolderSavesInTheUserFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes everywhere; the installed-copy window test covers this";
    fs::create_directories(Path("game/gfx"));
    fs::permissions(Path("game"), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(ChooseSaveDir(Path("game"), Env({{"HOME", Path("home")}})), Path("home/.local/share/vendrix"));
    fs::permissions(Path("game"), fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(GamePaths, SavedCopyWinsAndTheFolderIsMadeWithItsParents) {
    const std::string saves = Path("home/.local/share/vendrix");
    Put("keys.cfg", "shipped");
    EXPECT_EQ(SavedFileToRead(dir, saves, "keys.cfg"), Path("keys.cfg"));
    ASSERT_EQ(MakeSaveDir(saves), "");
    EXPECT_EQ(fs::status(saves).permissions() & fs::perms::all, fs::perms::owner_all);
    Put("home/.local/share/vendrix/keys.cfg", "mine");
    EXPECT_EQ(SavedFileToRead(dir, saves, "keys.cfg"), saves + "/keys.cfg");
    EXPECT_EQ(MakeSaveDir(saves), "") << "an existing folder is fine";

    Put("plain", "");
    const std::string msg = MakeSaveDir(Path("plain/vendrix"), Path("plain/vendrix/keys.cfg"));
    EXPECT_EQ(msg.rfind("Cannot write \"" + Path("plain/vendrix/keys.cfg") + "\": cannot make the folder \"" + Path("plain/vendrix") + "\"", 0), 0u) << msg;
}

}  // namespace
}  // namespace vx
