// The launcher's "Replays": the list as the program hands it over, a file
// that cannot be played reported with the list left usable, a good one
// chosen for watching.
#include <gtest/gtest.h>

#include "app/launcher/launcher.h"
#include "doubles/recording_ui.h"

namespace vx::test {
namespace {

TEST(LauncherReplays, ABadFileIsReportedAndTheListStaysForAnother) {
    RecordingUi ui;
    TForm2 launcher(nullptr, &ui);
    int listings = 0;
    launcher.ListReplays = [&] {
        ++listings;
        return std::vector<TForm2::ReplayItem>{{"/r/new.vxr", "newest", false}, {"/r/old.vxr", "oldest", true}};
    };
    launcher.CheckReplay = [](const std::string& path) {
        return path == "/r/new.vxr" ? std::string("the replay is cut short") : std::string();
    };

    launcher.ReplayWatchClick();  // nothing listed yet: nothing happens
    EXPECT_TRUE(launcher.ReplayToWatch.empty());
    launcher.ButtonReplaysClick();
    ASSERT_TRUE(launcher.ReplaysOpen);
    ASSERT_EQ(launcher.ReplayItems.size(), 2u);
    EXPECT_EQ(launcher.ReplayIndex, 0);

    const std::string before = launcher.status.Caption;
    launcher.ReplayWatchClick();
    launcher.ReplayWatchClick();  // refused twice: still the caption of before comes back
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0], "Cannot play the replay \"/r/new.vxr\": the replay is cut short") << "the file, not its label";
    EXPECT_EQ(launcher.status.Caption, "Replay cannot be played");
    EXPECT_TRUE(launcher.ReplaysOpen);
    EXPECT_TRUE(launcher.ReplayToWatch.empty());

    launcher.ReplayIndex = 1;
    launcher.ReplayWatchClick();
    EXPECT_EQ(launcher.ReplayToWatch, "/r/old.vxr");
    EXPECT_FALSE(launcher.ReplaysOpen);
    EXPECT_EQ(launcher.status.Caption, before) << "a later watch takes the refusal away";

    // Coming back from watching, the list is read afresh.
    launcher.ReplayToWatch.clear();
    launcher.ButtonReplaysClick();
    EXPECT_EQ(listings, 2);
}

TEST(LauncherReplays, NoReplaysGivesAnEmptyListWithNothingChosen) {
    TForm2 launcher;
    launcher.ButtonReplaysClick();
    EXPECT_TRUE(launcher.ReplaysOpen);
    EXPECT_EQ(launcher.ReplayIndex, -1);
    launcher.ReplayWatchClick();
    EXPECT_TRUE(launcher.ReplayToWatch.empty());
}

}  // namespace
}  // namespace vx::test
