#include "frontend/hiscores.h"
#include "frontend/sound.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "rig.h"
#include "temp_dir.h"

namespace vx {
namespace {

using test::RecordingUi;
using test::Rig;

class HiScoreFile : public test::TempDirTest {};

// An entry record: score high byte first, three name bytes, a zero.
std::string Entry(uint32_t score, const char* name) {
    // The shifts put the top byte first on any machine: 2500 is 0x9C4 and becomes 00 00 09 C4. The
    // name needs at least three characters, because append copies exactly three without looking
    // for an end.
    std::string e;
    for (int i = 3; i >= 0; --i) e.push_back(static_cast<char>(score >> (8 * i)));
    e.append(name, 3);
    e.push_back('\0');
    return e;
}

std::string DefaultEntries(const char* first) {
    return Entry(20000, first) + Entry(15000, "Tor") + Entry(10000, "vek") + Entry(5000, "Kal") +
           Entry(2500, "dru");
}

TEST_F(HiScoreFile, SavedBytesFollowTheLayout) {
    State st;
    SetHiScoreDefaults(st.hi);
    st.hi.HiScores[2][1] = 1234567;  // 0x0012D687
    st.hi.HiNames[2][1] = "ABC";
    st.hi.LineRecords = {57, 0, 70000};  // 70000 keeps its low 16 bits: 0x1170
    RecordingUi ui;
    savehiscores(st, dir, ui);
    EXPECT_TRUE(ui.messages.empty());

    std::string want = DefaultEntries("MoA") + DefaultEntries("MoB");  // bytes 0..79
    // The length is passed because the text holds zero bytes, and the literal is split so that ABC
    // is not read as more digits of the hex escape.
    want += std::string("\x00\x12\xD6\x87" "ABC\x00", 8);             // mode C place 1
    want += Entry(15000, "Tor") + Entry(10000, "vek") + Entry(5000, "Kal") + Entry(2500, "dru");
    want += std::string("\x00\x39"   // line record A: 57
                        "\x00\x00"   // B
                        "\x11\x70",  // C: 70000 mod 65536
                        6);
    // Three modes of five 8-byte entries end at byte 120; three 2-byte line records make it 126.
    ASSERT_EQ(want.size(), 126u);
    EXPECT_EQ(Get("hiscores.dat"), want);
    EXPECT_EQ(static_cast<uint8_t>(want[120]), 0);
    EXPECT_EQ(static_cast<uint8_t>(want[121]), 57);

    State back;
    ReadHiScores(back, dir, ui);
    EXPECT_EQ(back.hi.HiScores[2][1], 1234567);
    EXPECT_EQ(back.hi.HiNames[2][1], "ABC");
    EXPECT_EQ(back.hi.LineRecords[2], 0x1170);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(HiScoreFile, NoFileMeansDefaultsAndNoMessage) {
    State st;
    RecordingUi ui;
    ReadHiScores(st, dir, ui);
    EXPECT_EQ(st.hi.HiScores[0][1], 20000);
    EXPECT_EQ(st.hi.HiNames[1][1], "MoB");
    EXPECT_EQ(st.hi.HiNames[2][5], "dru");
    EXPECT_EQ(st.hi.HiScores[2][5], 2500);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(HiScoreFile, AShortFileKeepsItsWholeRecordsAndIsReportedOnce) {
    // Two whole entries of mode A and half of the third.
    Put("hiscores.dat", Entry(90000, "AAA") + Entry(80000, "BBB") + std::string("\x00\x00", 2));
    State st;
    // The defaults must be put back before reading, or this 1 would survive: the file has no whole
    // record for place 3.
    st.hi.HiScores[0][3] = 1;  // stale value from an earlier game
    RecordingUi ui;
    ReadHiScores(st, dir, ui);
    EXPECT_EQ(st.hi.HiScores[0][1], 90000);
    EXPECT_EQ(st.hi.HiNames[0][2], "BBB");
    EXPECT_EQ(st.hi.HiScores[0][3], 10000);  // the cut record keeps its default
    EXPECT_EQ(st.hi.HiNames[1][1], "MoB");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find("hiscores.dat"), std::string::npos);

    ReadHiScores(st, dir, ui);  // the next game set-up
    EXPECT_EQ(ui.messages.size(), 1u);

    // Entries whole, line records cut: only the line records keep defaults.
    State st2;
    std::string all = DefaultEntries("XXA") + DefaultEntries("XXB") + DefaultEntries("XXC") +
                      std::string("\x00\x09\x00", 3);  // line record A: 9, then cut
    Put("hiscores.dat", all);
    ReadHiScores(st2, dir, ui);
    EXPECT_EQ(st2.hi.HiNames[2][1], "XXC");
    EXPECT_EQ(st2.hi.LineRecords[0], 9);
    EXPECT_EQ(st2.hi.LineRecords[1], 0);
}

TEST_F(HiScoreFile, AnUnreadableFileLeavesTheDefaults) {
    // A folder of that name exists but cannot be read as a file, so it is reported where a missing
    // file is not.
    std::filesystem::create_directory(Path("hiscores.dat"));
    State st;
    RecordingUi ui;
    ReadHiScores(st, dir, ui);
    EXPECT_EQ(st.hi.HiScores[1][2], 15000);
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(HiScoreFile, AFailedSaveIsReportedAndTheOldFileStays) {
    State st;
    SetHiScoreDefaults(st.hi);
    RecordingUi ui;
    savehiscores(st, dir, ui);
    const std::string old = Get("hiscores.dat");

    st.hi.HiScores[0][1] = 99999;
    // The writer passed in fails part way. The first save gave no message, so the one counted
    // below comes from this call, and a file count of 1 means no half-written copy stays behind.
    savehiscores(st, dir, ui, test::HalfThenFail);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find("hiscores.dat"), std::string::npos);
    EXPECT_EQ(Get("hiscores.dat"), old);
    EXPECT_EQ(FileCount(), 1);
}

// Two copies of the game share one save folder: each read the table when its
// game began, and each enters a name later.
class TwoCopies : public test::TempDirTest {
protected:
    // A game of `r` in mode A ending with `score` and the name `name`.
    void EnterName(Rig& r, int32_t score, const char* name) {
        r.st.frame.ProgramDir = dir;
        r.st.frame.ScreenState = screen::Hiscore;
        r.st.frame.ScreenStep = 255;
        r.st.frame.FadeLevel = 255;
        r.st.game.Mode = 0;
        r.st.game.Score = score;
        for (int i = 0; i < 10 && r.st.frame.ScreenStep != 1; ++i) HiscoreTick(r.st, r.svc, r.hooks);
        for (const char* c = name; *c; ++c) {
            r.st.input.TypedChar = std::string(1, *c);
            HiscoreTick(r.st, r.svc, r.hooks);
        }
        ASSERT_EQ(r.st.frame.ScreenStep, 99);
    }
    State FileNow() {
        State st;
        RecordingUi ui;
        ReadHiScores(st, dir, ui);
        return st;
    }
};

TEST_F(TwoCopies, BothNamesStayWhicheverSavesLast) {
    Rig a, b;
    ReadHiScores(a.st, dir, a.ui);
    ReadHiScores(b.st, dir, b.ui);
    // Copy A breaks mode C's line record during its game.
    a.st.hi.LineRecords[2] = 44;
    savehiscores(a.st, dir, a.ui);
    EnterName(b, 17000, "BBB");
    EnterName(a, 12000, "AAA");

    const State now = FileNow();
    const std::pair<int32_t, std::string> want[] = {
        {20000, "MoA"}, {17000, "BBB"}, {15000, "Tor"}, {12000, "AAA"}, {10000, "vek"}};
    for (int p = 1; p <= 5; ++p) {
        EXPECT_EQ(now.hi.HiScores[0][p], want[p - 1].first) << p;
        EXPECT_EQ(now.hi.HiNames[0][p], want[p - 1].second) << p;
    }
    EXPECT_EQ(now.hi.LineRecords[2], 44);
    // The last to save shows the table as saved, its own entry marked.
    EXPECT_EQ(a.st.hi.HiNames[0][2], "BBB");
    EXPECT_EQ(a.st.hi.NewRank, 4);
    EXPECT_TRUE(a.ui.messages.empty() && b.ui.messages.empty());

    // A's next save (a line record in its next game) adds nothing twice.
    a.st.hi.LineRecords[0] = 30;
    savehiscores(a.st, dir, a.ui);
    EXPECT_EQ(FileNow().hi.HiScores[0][5], 10000);
    EXPECT_EQ(FileNow().hi.LineRecords[2], 44);
}

// A copy whose entry no longer makes the table (five better ones were saved
// by others since it read the file) leaves the table as they saved it.
TEST_F(TwoCopies, AnEntryOutscoredMeanwhileTakesNobodysPlace) {
    Rig late;
    ReadHiScores(late.st, dir, late.ui);
    for (int i = 1; i <= 5; ++i) {
        Rig other;
        ReadHiScores(other.st, dir, other.ui);
        EnterName(other, 30000 + i, ("P" + std::to_string(i) + "X").c_str());
    }
    EnterName(late, 30000, "LAT");
    const State now = FileNow();
    for (int p = 1; p <= 5; ++p) {
        EXPECT_EQ(now.hi.HiScores[0][p], 30006 - p) << p;
        EXPECT_EQ(now.hi.HiNames[0][p], "P" + std::to_string(6 - p) + "X") << p;
    }
}

// Copies saving at the same moment: the folder's lock makes them take turns,
// so no read-merge-write of one lands between another's read and write.
TEST_F(TwoCopies, CopiesSavingAtOnceKeepEveryName) {
    constexpr int kCopies = 6;
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kCopies; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(go[1]);
            Rig r;
            ReadHiScores(r.st, dir, r.ui);
            char c;
            (void)!::read(go[0], &c, 1);  // all start together once the pipe closes
            const std::string name = {'P', static_cast<char>('0' + i), 'X'};
            EnterName(r, 30000 + i, name.c_str());
            ::_exit(r.ui.messages.empty() ? 0 : 1);
        }
        children.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const State now = FileNow();
    for (int p = 1; p <= 5; ++p) {
        const int i = kCopies - p;  // the highest scores first
        EXPECT_EQ(now.hi.HiScores[0][p], 30000 + i) << p;
        EXPECT_EQ(now.hi.HiNames[0][p], std::string({'P', static_cast<char>('0' + i), 'X'})) << p;
    }
}

TEST(ScoreText, SevenDigitsBelowAMillion) {
    EXPECT_EQ(ScoreText(0), "0000000");
    EXPECT_EQ(ScoreText(2500), "0002500");
    EXPECT_EQ(ScoreText(20000), "0020000");
    EXPECT_EQ(ScoreText(999999), "0999999");
    EXPECT_EQ(ScoreText(1234567), "1234567");
    EXPECT_EQ(ScoreText(12345678), "12345678");
}

// The name entry from its first tick, with the table of mode A in defaults.
class NameEntry : public test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        r.st.frame.ProgramDir = dir;
        SetHiScoreDefaults(r.st.hi);
        r.st.frame.ScreenState = screen::Hiscore;
        // A tick at step 255 ranks the score and makes room for it, so each test's first Tick does
        // that.
        r.st.frame.ScreenStep = 255;
        r.st.frame.FadeLevel = -100;
        LoadEffects(r.st, r.svc);
    }
    void Tick(const char* typed = "") {
        r.st.input.TypedChar = typed;
        HiscoreTick(r.st, r.svc, r.hooks);
    }
    // Ticks until the entry waits for the first character.
    void FadeIn() {
        // Typing Q on every tick would expose a character let through during the fade. The limit
        // of 200 ends the loop if step 1 is never reached.
        for (int i = 0; i < 200 && r.st.frame.ScreenStep != 1; ++i) Tick("Q");
    }
    int Menu2Count() {
        int n = 0;
        n += r.audio.Count("sfx menu2.wav");
        return n;
    }
    Rig r;
};

TEST_F(NameEntry, KeysDuringTheFadeInAreIgnoredThenThreeCharactersMakeTheName) {
    r.st.game.Score = 12000;
    Tick("X");
    // 12000 lies between 15000 and 10000, so it takes place 3; 10000 and 5000 move down one and
    // 2500 drops out.
    EXPECT_EQ(r.st.hi.NewRank, 3);
    EXPECT_EQ(r.st.hi.HiScores[0][4], 10000);  // old place 3 moved down
    EXPECT_EQ(r.st.hi.HiNames[0][5], "Kal");
    FadeIn();
    EXPECT_EQ(r.st.frame.FadeLevel, 255);
    EXPECT_EQ(r.st.input.TypedChar, "");  // what was typed during the fade is gone
    EXPECT_EQ(r.st.hi.HiNames[0][3], "");

    Tick("A");
    Tick();
    Tick("B");
    Tick("C");
    EXPECT_EQ(r.st.hi.HiNames[0][3], "ABC");
    EXPECT_EQ(Menu2Count(), 3);
    EXPECT_EQ(r.st.frame.ScreenStep, 99);
    // The third character already saves the table, before the screen changes. Places 1 and 2 fill
    // bytes 0 to 15, so place 3 starts at 16.
    std::string file = Get("hiscores.dat");
    ASSERT_EQ(file.size(), 126u);
    EXPECT_EQ(file.substr(2 * 8, 8), Entry(12000, "ABC"));  // mode A place 3

    for (int i = 0; i < 60 && r.st.frame.ScreenState == screen::Hiscore; ++i) Tick();
    EXPECT_EQ(r.st.frame.ScreenState, screen::Options);
    EXPECT_EQ(r.st.frame.ScreenStep, 0);
}

TEST_F(NameEntry, ReturnCountsAsACharacter) {
    r.st.game.Mode = 2;
    r.st.game.Score = 30000;
    Tick();
    FadeIn();
    Tick("\r");
    Tick("\r");
    Tick("\r");
    EXPECT_EQ(r.st.hi.NewRank, 1);
    EXPECT_EQ(Get("hiscores.dat").substr(10 * 8, 8), Entry(30000, "\r\r\r"));
}

// A score of 15000 equals place 2 and so goes to 3. 2500 equals the last entry and still takes
// place 5 from it.
TEST_F(NameEntry, TiesGoBelowTheOlderEntryAndPlaceFiveIsTaken) {
    struct {
        int32_t score;
        int rank;
    } cases[] = {{15000, 3}, {20001, 1}, {2501, 5}, {2500, 5}};
    for (auto c : cases) {
        // The previous round shifted the table and left step 255, so both are set back.
        SetHiScoreDefaults(r.st.hi);
        r.st.frame.ScreenStep = 255;
        r.st.game.Score = c.score;
        Tick();
        EXPECT_EQ(r.st.hi.NewRank, c.rank) << c.score;
        EXPECT_EQ(r.st.hi.HiScores[0][c.rank], c.score);
        EXPECT_EQ(r.st.hi.HiScores[0][1], c.rank == 1 ? c.score : 20000);
    }
}

}  // namespace
}  // namespace vx
