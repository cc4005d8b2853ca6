/*
 * Checks how the game finds its data folder and where it decides to keep saves, using folder trees
 * built in a temporary folder. Environment variables and the account's home are handed in as
 * functions, so most cases do not depend on the machine. The choice of a save folder, the test
 * whether it can be written and its creation are separate calls, each checked by itself.
 */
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

// The map is moved into the returned function, so a pointer it hands out is good only while that
// function object lives. An unset name gives nullptr, as getenv does.
EnvLookup Env(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

// A gfx folder is what marks a data folder. For usr/bin there is none beside the program, so the
// search goes to share/vendrix next to bin.
TEST_F(GamePaths, DataFolderIsBesideTheProgramOrInstalledUnderShare) {
    fs::create_directories(Path("build/game/gfx"));
    fs::create_directories(Path("usr/bin"));
    fs::create_directories(Path("usr/share/vendrix/gfx"));
    fs::create_directories(Path("empty/bin"));
    fs::create_directories(Path("deb/usr/games"));
    fs::create_directories(Path("deb/usr/share/games/vendrix/gfx"));
    struct Case {
        const char* exeDir;
        const char* want;
    } cases[] = {
        {"build/game", "build/game"},
        {"build/game/", "build/game"},  // SDL hands the folder with a slash
        {"usr/bin", "usr/share/vendrix"},
        {"deb/usr/games", "deb/usr/share/games/vendrix"},  // Debian's games layout
        {"empty/bin", "empty/bin"},  // nothing anywhere: named after the program's folder
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataDirBesideExecutable(Path(c.exeDir)), Path(c.want)) << c.exeDir;
}

// The rows fix the order of choice: a writable data folder that is not an installed one, then an
// absolute XDG_DATA_HOME, then HOME, then the account's home, and an empty string when none
// serves. The installed folders here are writable too, so it is their place under share that rules
// them out.
TEST_F(GamePaths, SaveFolderChoice) {
    fs::create_directories(Path("game/gfx"));
    fs::create_directories(Path("prefix/share/vendrix/gfx"));
    fs::create_directories(Path("usr/share/games/vendrix/gfx"));
    const std::string home = Path("home"), account = Path("account");
    struct Case {
        const char* dataDir;
        std::map<std::string, std::string> env;
        std::string accountHome;  // what the password database says
        std::string want;
    } cases[] = {
        {"game", {{"HOME", home}}, account, Path("game")},  // a writable build or portable copy
        {"prefix/share/vendrix", {{"HOME", home}}, account, home + "/.local/share/vendrix"},
        {"usr/share/games/vendrix", {{"HOME", home}}, account, home + "/.local/share/vendrix"},
        {"prefix/share/vendrix", {{"HOME", home}, {"XDG_DATA_HOME", Path("xdg")}}, account, Path("xdg/vendrix")},
        // A relative XDG_DATA_HOME is to be ignored.
        {"prefix/share/vendrix", {{"HOME", home}, {"XDG_DATA_HOME", "rel"}}, account, home + "/.local/share/vendrix"},
        // HOME unset: the account's home.
        {"prefix/share/vendrix", {}, account, account + "/.local/share/vendrix"},
        {"usr/share/games/vendrix", {}, account, account + "/.local/share/vendrix"},
        // No home anywhere: never the installed data (root could write there), nowhere at all.
        {"prefix/share/vendrix", {}, "", ""},
        {"usr/share/games/vendrix", {{"HOME", "relative"}}, "", ""},
        {"game", {}, "", Path("game")},  // a portable copy keeps its saves anyway
    };
    for (const Case& c : cases) {
        // The lambda refers to the current row, which is fine because it is used only within this
        // pass of the loop.
        auto accountHome = [&] { return c.accountHome; };
        EXPECT_EQ(ChooseSaveDir(Path(c.dataDir), Env(c.env), accountHome), c.want) << c.dataDir << " " << c.accountHome;
    }
}

// Root may write anywhere: the names that lead to the installed data must not
// decide, where they lead must.
TEST_F(GamePaths, NoLinkOrVariableLeadsTheSavesIntoTheInstalledData) {
    fs::create_directories(Path("usr/share/games/vendrix/gfx"));
    fs::create_directories(Path("home"));
    fs::create_directory_symlink(Path("usr/share/games/vendrix"), Path("data-link"));
    // Adding vendrix to this link gives a path that resolves to the installed data, although its
    // text looks unrelated.
    fs::create_directory_symlink(Path("usr/share/games"), Path("xdg-link"));
    const std::string home = Path("home"), mine = home + "/.local/share/vendrix";
    struct Case {
        const char* dataDir;
        std::map<std::string, std::string> env;
        std::string want;
    } cases[] = {
        {"data-link", {{"HOME", home}}, mine},  // --data through a link
        {"usr/share/games/vendrix", {{"HOME", home}, {"XDG_DATA_HOME", Path("usr/share/games")}}, mine},
        {"usr/share/games/vendrix", {{"HOME", home}, {"XDG_DATA_HOME", Path("xdg-link")}}, mine},
        {"data-link", {{"HOME", Path("usr/share/games/vendrix/x")}}, ""},  // nowhere else to go
        {"usr/share/games/vendrix", {{"HOME", home}, {"XDG_DATA_HOME", Path("xdg")}}, Path("xdg/vendrix")},
    };
    // The account's home is empty in each case, so a refused folder can be replaced only through
    // HOME. In the fourth row HOME itself lies inside the installed data, which leaves nothing.
    for (const Case& c : cases)
        EXPECT_EQ(ChooseSaveDir(Path(c.dataDir), Env(c.env), [] { return std::string(); }), c.want) << c.dataDir;
    EXPECT_TRUE(IsInstalledDataDir(Path("data-link")));
}

TEST_F(GamePaths, AccountHomeIsThePasswordDatabasesAndSavingNeedsAWritableAncestor) {
    EXPECT_FALSE(AccountHome().empty());
    EXPECT_EQ(AccountHome()[0], '/');
    Put("plain", "");
    // None of these folders exist, so the answer comes from the nearest ancestor that does, here
    // the temporary folder.
    EXPECT_TRUE(CanSaveIn(Path("not/yet/made")));  // made on the first save
    EXPECT_TRUE(CanSaveIn(dir));
    EXPECT_FALSE(CanSaveIn(Path("plain/vendrix")));  // a file where a folder would go
    EXPECT_FALSE(CanSaveIn(""));
    // Root could create a folder directly under /, so this expectation holds only for other users.
    if (::geteuid() != 0) {
        EXPECT_FALSE(CanSaveIn("/vendrix-save-test"));
    }
}

TEST_F(GamePaths, UnwritableProgramFolderSavesInTheUserFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes everywhere; the installed-copy window test covers this";
    fs::create_directories(Path("game/gfx"));
    // Only the owner's write bit is taken away. Root ignores it, hence the skip above.
    fs::permissions(Path("game"), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(ChooseSaveDir(Path("game"), Env({{"HOME", Path("home")}})), Path("home/.local/share/vendrix"));
    // Write permission has to come back before TearDown, which could not remove gfx from a
    // read-only folder. The check above is non-fatal, so this line runs even when it fails.
    fs::permissions(Path("game"), fs::perms::owner_write, fs::perm_options::add);
}

// Which copy each saved file reads: tests/app/test_save_folder.cpp.
TEST_F(GamePaths, TheSaveFolderIsMadeWithItsParentsForThePlayerAlone) {
    const std::string saves = Path("home/.local/share/vendrix");
    ASSERT_EQ(MakeSaveDir(saves), "");
    // The mask drops the file type and special bits, leaving exactly read, write and search for
    // the owner and nothing for group or others.
    EXPECT_EQ(fs::status(saves).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(MakeSaveDir(saves), "") << "an existing folder is fine";

    Put("plain", "");
    // The second argument is the file the message names as unwritable, while the first is the
    // folder that could not be made. Searching with rfind from position 0 matches only at the
    // start, so the text after the folder's name may vary.
    const std::string msg = MakeSaveDir(Path("plain/vendrix"), Path("plain/vendrix/keys.cfg"));
    EXPECT_EQ(msg.rfind("Cannot write \"" + Path("plain/vendrix/keys.cfg") + "\": cannot make the folder \"" + Path("plain/vendrix") + "\"", 0), 0u) << msg;
}

}  // namespace
}  // namespace vx
