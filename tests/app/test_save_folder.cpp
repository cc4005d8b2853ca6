// Every file the game saves follows one rule: the shipped copy in the
// program's folder is read until the player has a copy of their own in the
// save folder; saves go there only, leaving the shipped copy as it was, and
// from then on the player's copy is the one read.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/launcher/launcher.h"
#include "core/state.h"
#include "doubles/recording_ui.h"
#include "frontend/hiscores.h"
#include "frontend/keyfiles.h"
#include "frontend/temp_dir.h"
#include "platform/game_paths.h"

namespace vx {
namespace {

using test::RecordingUi;

// One saved file: how the shipped copy is made, how the game reads it (the
// answer "shipped" or "mine"), and how the player's own version is saved.
struct SavedFile {
    const char* name;
    std::function<void(const std::string& programDir)> ship;
    std::function<std::string(const std::string& programDir, const std::string& saveDir, Ui&)> read;
    std::function<void(const std::string& programDir, const std::string& saveDir, Ui&)> saveMine;
};

void PutFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Which(bool shipped, bool mine) { return shipped ? "shipped" : mine ? "mine" : "neither"; }

const SavedFile kSavedFiles[] = {
    {"keys.cfg",
     [](const std::string& program) {
         PutFile(program + "/keys.cfg", std::string{0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8});
         PutFile(program + "/keys.dat", "1\nESC\nJOYPAD\n");
     },
     [](const std::string& program, const std::string& saves, Ui&) {
         InputState in;
         EXPECT_EQ(ReadKeyFiles(in, program, saves), "");
         return Which(in.Keys.KeyUp == 1, in.Keys.KeyUp == 30);
     },
     [](const std::string&, const std::string& saves, Ui&) {
         InputState in;
         in.Keys.KeyUp = 30;
         EXPECT_EQ(WriteKeysCfg(in, saves), "");
     }},
    {"hiscores.dat",
     [](const std::string& program) {
         State st;
         SetHiScoreDefaults(st.hi);
         st.hi.HiScores[0][1] = 77777;
         RecordingUi ui;
         savehiscores(st, program, ui);
     },
     [](const std::string& program, const std::string& saves, Ui& ui) {
         State st;
         ReadHiScores(st, program, ui, saves);
         return Which(st.hi.HiScores[0][1] == 77777, st.hi.HiScores[0][1] == 88888);
     },
     [](const std::string& program, const std::string& saves, Ui& ui) {
         State st;
         ReadHiScores(st, program, ui, saves);
         st.hi.HiScores[0][1] = 88888;
         savehiscores(st, saves, ui);
     }},
    {"hostname.dat", [](const std::string& program) { PutFile(program + "/hostname.dat", "shipped\r\n"); },
     [](const std::string& program, const std::string& saves, Ui& ui) {
         TForm2 f(nullptr, &ui);
         f.FormCreate(program, saves);
         return Which(f.Edit1.Text == "shipped", f.Edit1.Text == "mine");
     },
     [](const std::string& program, const std::string& saves, Ui& ui) {
         TForm2 f(nullptr, &ui);
         f.FormCreate(program, saves);
         f.Edit1.Text = "mine";
         f.Edit1KeyDown();
     }},
};

class SaveFolder : public test::TempDirTest, public testing::WithParamInterface<SavedFile> {};

TEST_P(SaveFolder, TheShippedCopyIsReadUntilThePlayersOwnIsSavedBesideIt) {
    const SavedFile& f = GetParam();
    RecordingUi ui;
    f.ship(dir);
    const std::string shipped = Get(f.name);
    const std::string saves = Path("home/.local/share/vendrix");  // made by the first save, parents too

    EXPECT_EQ(f.read(dir, saves, ui), "shipped") << "no save yet";
    f.saveMine(dir, saves, ui);
    EXPECT_EQ(Get(f.name), shipped) << "a save touched the shipped copy";
    EXPECT_EQ(SavedFileToRead(dir, saves, f.name), saves + "/" + f.name);
    EXPECT_EQ(f.read(dir, saves, ui), "mine");
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0];
}

// A save folder the player cannot write (a read-only home, say): the run
// starts from copies of their files, replays too, and reads those.
TEST_P(SaveFolder, AReadOnlyFolderIsStillReadAndTheRunSavesInItsCopies) {
    const SavedFile& f = GetParam();
    RecordingUi ui;
    f.ship(dir);
    const std::string saves = Path("saves"), runOnly = Path("run");
    f.saveMine(dir, saves, ui);
    std::filesystem::create_directories(Path("saves/replays"));
    PutFile(Path("saves/replays/a.vxr"), "replay");
    std::filesystem::create_directory(runOnly);

    EXPECT_NE(CopyPlayerFiles(saves, runOnly).find(f.name), std::string::npos);
    EXPECT_EQ(f.read(dir, runOnly, ui), "mine");
    EXPECT_EQ(Get("run/replays/a.vxr"), "replay");
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0];
}

INSTANTIATE_TEST_SUITE_P(Files, SaveFolder, testing::ValuesIn(kSavedFiles),
                         [](const testing::TestParamInfo<SavedFile>& i) {
                             std::string n = i.param.name;
                             return n.substr(0, n.find('.'));
                         });

}  // namespace
}  // namespace vx
