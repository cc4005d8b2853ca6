// The replay file: what it holds comes back whole, another version is
// refused as such, and a file cut or changed anywhere is refused or plays to
// a difference, never to a crash.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "frontend/temp_dir.h"
#include "recorded_games.h"
#include "replay/bytes.h"
#include "replay/headless.h"
#include "replay/keep.h"
#include "replay/rerecord.h"
#include "replay/stats.h"
#include "sim_program.h"

namespace vx::test {
namespace {

using replay::Event;

// Builds one replay by hand and records short real games, then sends their bytes through Encode
// and Decode, headless play and the simulator program. The hand-made sample serves the tests of
// the format alone, where nothing is played; the recorded games serve where a replay must run. The
// damage tests begin with good bytes and spoil one thing at a time, so that each refusal can be
// matched to its message. Two folders of stored recordings are only read: the committed ones must
// play without a difference and encode back to their own bytes, while the first-version ones need
// only be read, converted and started.
replay::Replay BattleSample() {
    replay::Replay r;
    replay::Start& s = r.start;
    s.ProgramVersion = "9.8.7";
    // The top bit is set and both halves differ, so a state cut to 32 bits would not come back
    // equal.
    s.RngState = 0xFEDCBA9876543210ull;
    s.GfxSet = 3;
    s.GfxSetName = "ember";
    s.Mode = 2;
    s.High = 4;
    s.BattleActive = 1;
    s.IsHost = 0;
    s.TickCount = 37;
    // 0x0203 and 0x01D2 do not fit in one byte: a code stored in a single byte would come back as
    // 3 or 0xD2.
    s.Keys = {1, 2, 3, 4, 0x0203, 0x01D2, 7, 8};
    s.Field[0][0] = Cell{1, 10};
    s.Field[20][15] = Cell{1, 9};
    s.ClearKind = clear::Qm;
    s.DecorFadeA = -90;
    // Gives the pieces 2 to 7 and then 1, over and over: index 1 holds 2, index 6 holds 7, index 7
    // holds 1. Index 0 keeps its default.
    for (int i = 1; i <= 1000; ++i) s.PieceSequence[i] = static_cast<int8_t>(1 + i % 7);
    s.SequenceIndex = 996;
    s.MessageQueue[2] = "opphigh05";
    s.CurrentMessage = "attackl23";
    s.PendingChat = "chatHI";
    s.OppHeightTop = 20;
    // Ticks never go down, but several events may share one (three at 1, two at 9), and their
    // order within the tick must survive too. The values reach for the edges: -32768 is the lowest
    // 16-bit number and 127 * 2 + 1 is 255. The first event is the one with text.
    r.events = {{0, Event::Received, 0, 0, "opphigh01;"}, {1, Event::Key, 200, 1, {}},
                {1, Event::PadCount, 2, 0, {}},          {1, Event::PadAxis, 3, -32768, {}},
                {9, Event::PadButton, 1, 127 * 2 + 1, {}}, {9, Event::Check, 350, 2, {}},
                {400, Event::Key, 200, 0, {}}};
    r.end = {500, 1, Name(screen::Options), 350, 2, 0, {1, 0, 0, 0, 0, 0, 0, 1}};
    return r;
}

TEST(ReplayFile, KeepsEveryFieldOfTheStartTheEventsAndTheEnd) {
    const replay::Replay r = BattleSample();
    const std::string bytes = replay::Encode(r);
    // The length 9 is eight letters of magic and one version byte, which puts the version at index
    // 8. The tests that write to index 8 rely on this, and the expected 1 has to move with the
    // format version.
    EXPECT_EQ(bytes.substr(0, 9), std::string("VXREPLAY\x01", 9)) << "magic text, then the format version";
    replay::Replay back;
    std::string error;
    ASSERT_TRUE(replay::Decode(bytes, back, error)) << error;
    // Equal bytes cover the fields not compared one by one below. The single comparisons are still
    // needed: a field that Encode left out would be missing from both encodings, and they would
    // agree.
    EXPECT_EQ(replay::Encode(back), bytes);
    EXPECT_EQ(back.start.RngState, r.start.RngState);
    EXPECT_EQ(back.start.GfxSetName, "ember");
    for (int i = 0; i < kBindingCount; ++i) EXPECT_EQ(back.start.Keys.at(i), r.start.Keys.at(i)) << i;
    EXPECT_EQ(FieldText(back.start.Field), FieldText(r.start.Field));
    EXPECT_EQ(back.start.PieceSequence, r.start.PieceSequence);
    EXPECT_EQ(back.start.MessageQueue, r.start.MessageQueue);
    EXPECT_EQ(back.start.PendingChat, "chatHI");
    // An assertion that stops the test, because the loop indexes back.events by the size of
    // r.events.
    ASSERT_EQ(back.events.size(), r.events.size());
    for (size_t i = 0; i < r.events.size(); ++i) {
        EXPECT_EQ(back.events[i].Tick, r.events[i].Tick) << i;
        EXPECT_EQ(back.events[i].What, r.events[i].What) << i;
        EXPECT_EQ(back.events[i].A, r.events[i].A) << i;
        EXPECT_EQ(back.events[i].B, r.events[i].B) << i;
        EXPECT_EQ(back.events[i].Text, r.events[i].Text) << i;
    }
    EXPECT_EQ(back.end.ClearCounts, r.end.ClearCounts);
    EXPECT_EQ(back.end.NextScreen, Name(screen::Options));
}

TEST(ReplayFile, TheChecksumIsTheCommonCrc32) {
    EXPECT_EQ(replay::Crc32("123456789"), 0xCBF43926u);  // the standard check value
    EXPECT_EQ(replay::Crc32(""), 0u);
}

TEST(ReplayFile, AnotherFormatVersionIsRefusedAsOlderOrNewer) {
    std::string bytes = replay::Encode(BattleSample());
    // Newer begins at 2 here because the present version is 1; raising the format version moves
    // that boundary.
    const struct {
        char version;
        const char* says;
    } cases[] = {{0, "older"}, {2, "newer"}, {0x7f, "newer"}};
    for (const auto& c : cases) {
        // Only the version byte changes and the checksum is not made anew, so the message must
        // speak of the version rather than of a corrupt file. Each pass overwrites the same byte,
        // which keeps the cases independent.
        bytes[8] = c.version;
        replay::Replay r;
        std::string error;
        EXPECT_FALSE(replay::Decode(bytes, r, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find("format version"), std::string::npos) << error;
    }
    replay::Replay r;
    std::string error;
    // A wrong magic text has its own message. The beginning of the right one does not get it: the
    // next test wants "cut short" even for the first few letters.
    EXPECT_FALSE(replay::Decode("VXSAVE\x01 something else", r, error));
    EXPECT_EQ(error, "not a replay file");
}

class RecordedFile : public TempDirTest {
protected:
    // A short real game, cut by the program's end: a few hundred bytes.
    std::string Recorded(replay::Replay* out = nullptr) {
        // The recording lands in the fixture's temporary directory. Callers get the raw bytes to
        // damage and, if they ask, the same file decoded for its expected numbers.
        const std::string file = PlayAndRecord({0, 0, 0, 21, {}, 400, true, -1}, dir);
        std::string bytes;
        // ASSERT cannot be used in a function that returns a value, so a failed read is noted here
        // and the caller goes on with whatever bytes it has.
        EXPECT_TRUE(ReadWholeFile(file, bytes));
        if (out) *out = ReadReplay(file);
        return bytes;
    }
};

TEST_F(RecordedFile, CutAtAnyByteOrChangedInAnyByteIsRefusedOrPlaysWithoutFault) {
    const std::string bytes = Recorded();
    ASSERT_GT(bytes.size(), 100u);
    replay::Replay r;
    std::string error;
    // Runs from the empty file to one byte short of the whole, so cuts inside the magic text and
    // inside the final bytes are covered too.
    for (size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_FALSE(replay::Decode(bytes.substr(0, n), r, error)) << "cut at " << n;
        EXPECT_NE(error.find("cut short"), std::string::npos) << "cut at " << n << ": " << error;
    }
    int played = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::string changed = bytes;
        // Exclusive or with a value other than zero changes every byte, whatever it held: 0x00
        // becomes 0x5A and 0x5A becomes 0x00.
        changed[i] = static_cast<char>(changed[i] ^ 0x5A);
        EXPECT_FALSE(replay::Decode(changed, r, error)) << "byte " << i << " changed";
        // Past the checksum the reader's own checks must hold, and whatever
        // they let through must play headless, and give its numbers, without
        // a fault.
        if (replay::Decode(changed, r, error, false)) {
            replay::GameStats stats;
            // Its answer is not looked at. A changed game may well differ or stop early; what
            // counts is that the call comes back.
            replay::ComputeStats(r, stats, error, 2000);
            ++played;
        }
    }
    EXPECT_GT(played, 0) << "no changed file got past the reader's checks: the replay was never exercised";
}

TEST_F(RecordedFile, ARecordingThatDoesNotMatchItsGameNamesTheFirstDifferenceAndItsTick) {
    const replay::Replay rep = ReadReplay(PlayAndRecord({0, 2, 0, 14, {}, 1500, true, -1}, dir));
    const auto check = std::find_if(rep.events.begin(), rep.events.end(),
                                    [](const Event& e) { return e.What == Event::Check; });
    // Must stop the test here, since the cases below read check->Tick.
    ASSERT_NE(check, rep.events.end()) << "the game never scored";
    // Kept as an index because each case changes its own copy of the replay, where an iterator
    // into rep would not point.
    const size_t at = static_cast<size_t>(check - rep.events.begin());
    // A change to the end record can only show at the last tick, but a change to a Check event
    // must be found at that event's tick, before the game is over. In a Check event A is the score
    // and B the lines.
    const struct {
        const char* name;
        std::function<void(replay::Replay&)> change;
        int64_t tick;
        const char* says;
    } cases[] = {
        {"final score", [](replay::Replay& r) { r.end.Score += 10; }, rep.end.Ticks, "Score"},
        {"final clears", [](replay::Replay& r) { r.end.ClearCounts[3] = 1; }, rep.end.Ticks, "ClearCounts fourer"},
        {"score on the way", [at](replay::Replay& r) { r.events[at].A += 1; }, check->Tick, "Score"},
        {"lines on the way", [at](replay::Replay& r) { r.events[at].B += 1; }, check->Tick, "Lines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that one change is the only difference and the first one
        // found is that one.
        replay::Replay changed = rep;
        c.change(changed);
        State st;
        const replay::Outcome o = replay::PlayHeadless(changed, st);
        ASSERT_TRUE(o.first.found);
        EXPECT_EQ(o.first.tick, c.tick);
        EXPECT_NE(o.first.what.find(c.says), std::string::npos) << o.first.what;
    }
    // The unchanged recording plays without a difference, which shows that the ones above came
    // from the changes.
    State st;
    EXPECT_FALSE(replay::PlayHeadless(rep, st).first.found);
}

// The seeds of the replay fuzzer are real recorded games: they must read
// and write back byte for byte, and once the rules play one of them out
// differently, the format version has to be raised
// (and the seeds recorded anew): a replay must never play a game wrong.
// Recorded anew from its start, input and received text alone, as
// scripts/rerecord-replays remakes it, each comes out the same.
TEST(CommittedRecordings, StillPlayToTheEndTheyRecorded) {
    int played = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::string(VX_SOURCE_DIR) + "/fuzz/corpus/replay")) {
        SCOPED_TRACE(e.path().string());
        replay::Replay rep;
        std::string error;
        ASSERT_TRUE(replay::ReadReplayFile(e.path().string(), rep, error))
            << error << " (after raising the format version, record these games anew)";
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(e.path().string(), bytes));
        // Encode writes the present format version, so this also fails for a recording still
        // stored in an older one, even if it can be read.
        EXPECT_EQ(replay::Encode(rep), bytes) << "read and written again, the file must stay byte for byte";
        State st;
        const replay::Outcome o = replay::PlayHeadless(rep, st);
        EXPECT_FALSE(o.first.found) << "tick " << o.first.tick << ": " << o.first.what
                                    << " (the rules changed: raise the format version and record these games anew"
                                    << " with scripts/rerecord-replays)";
        replay::Replay again;
        // The recording's own program version is handed on, since it is part of the start and
        // another one would change the bytes compared below.
        ASSERT_TRUE(replay::Rerecord(rep, rep.start.ProgramVersion, again, error)) << error;
        EXPECT_EQ(replay::Encode(again), bytes) << "recorded anew from its input";
        ++played;
    }
    // An empty folder would pass the loop without a single check.
    EXPECT_GE(played, 4);
}

// Files of the first format version, kept as they were written: every
// later version reads them (the fields added since keep their defaults),
// writes them in its own version and plays them.
TEST(FirstVersionRecordings, AreReadByEveryLaterVersion) {
    int read = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::string(VX_SOURCE_DIR) + "/tests/replay/v1")) {
        SCOPED_TRACE(e.path().string());
        std::string bytes, error;
        ASSERT_TRUE(ReadWholeFile(e.path().string(), bytes));
        ASSERT_EQ(bytes[8], 1) << "not a version 1 file: the files here are never remade";
        replay::Replay rep;
        ASSERT_TRUE(replay::Decode(bytes, rep, error)) << error;
        // The replay remembers the version it was read from. Encode does not follow it but writes
        // kFormatVersion, which the second decoding below confirms.
        EXPECT_EQ(rep.FormatVersion, 1u);
        EXPECT_GT(rep.end.Ticks, 100);

        replay::Replay now;
        ASSERT_TRUE(replay::Decode(replay::Encode(rep), now, error)) << error;
        EXPECT_EQ(now.FormatVersion, replay::kFormatVersion);
        EXPECT_EQ(replay::Encode(now), replay::Encode(rep)) << "written in the present version, it reads back the same";
        State st;
        // Only a start is asked for, not an end without differences: later rules may play these
        // games out in another way.
        EXPECT_TRUE(replay::PlayHeadless(rep, st).started);
        ++read;
    }
    EXPECT_GE(read, 5);
}

// vendrix-sim --replay FILE: status 0 with the final state as JSON, 3 with
// the first difference, 2 with one line for a file it cannot play.
TEST_F(RecordedFile, TheSimulatorChecksAFileAndAnswersByItsStatus) {
    replay::Replay rep;
    const std::string good = Recorded(&rep);
    Put("good.vxr", good);
    rep.end.Lines = 7;
    // Encoding anew gives the file a matching checksum, so it is accepted and the false line count
    // shows only in play, as status 3. The flipped bit in changed.vxr leaves the old checksum in
    // place and is refused with status 2.
    Put("differs.vxr", replay::Encode(rep));
    Put("cut.vxr", good.substr(0, good.size() - 3));
    std::string changed = good;
    changed[changed.size() / 2] ^= 1;
    Put("changed.vxr", changed);
    std::string newer = good;
    newer[8] = 2;
    Put("newer.vxr", newer);

    int status = -1;
    const std::string out = RunSim("--replay " + Path("good.vxr"), status);
    EXPECT_EQ(status, 0) << out;
    // Text that is not JSON makes parse throw, which fails the test.
    const nlohmann::json j = nlohmann::json::parse(out);
    EXPECT_EQ(j["Score"], rep.end.Score);
    EXPECT_EQ(j["tick"], rep.end.Ticks);
    EXPECT_TRUE(j.contains("Field") && j.contains("ClearCounts") && j.contains("GamePhase"));

    const std::string differs = RunSim("--replay " + Path("differs.vxr"), status);
    EXPECT_EQ(status, 3) << differs;
    // The played value comes first and the recorded one second. Lines was altered in the end
    // record, so the tick named is the last one.
    EXPECT_NE(differs.find("differs at tick " + std::to_string(rep.end.Ticks) + ": Lines 0, recorded 7"),
              std::string::npos)
        << differs;

    // Files that must be refused before they are read whole: a device that
    // never ends, a pipe nobody writes, a folder, and 3 GB (sparse) files.
    ASSERT_EQ(mkfifo(Path("fifo.vxr").c_str(), 0600), 0);
    std::filesystem::create_directory(Path("folder.vxr"));
    for (const char* name : {"huge.vxr", "huge-other.vxr"}) {
        // The first 20 bytes of a good replay carry the right magic and version, leaving the size
        // as the reason to refuse; "PK" fails on the magic. The names are compared as std::string
        // because two char pointers would compare addresses. The stream is a temporary, closed at
        // the end of this statement and so before the file is resized.
        std::ofstream(Path(name), std::ios::binary) << (name == std::string("huge.vxr") ? good.substr(0, 20) : "PK");
        // The ull matters: 3 << 30 is 3,221,225,472 bytes, too many for a 32-bit int.
        std::filesystem::resize_file(Path(name), 3ull << 30);
    }
    const struct {
        std::string file;
        const char* says;
    } refused[] = {{Path("cut.vxr"), "cut short"},
                   {Path("changed.vxr"), "corrupt"},
                   {Path("newer.vxr"), "newer"},
                   {Path("missing.vxr"), "cannot be read"},
                   {"/dev/zero", "not a regular file"},
                   {Path("fifo.vxr"), "not a regular file"},
                   {Path("folder.vxr"), "not a regular file"},
                   {Path("huge.vxr"), "larger than any replay"},
                   {Path("huge-other.vxr"), "not a replay file"}};
    // A reader that went too far would hang here rather than fail an expectation: the device has
    // no end, and opening the pipe to read waits for a writer.
    for (const auto& c : refused) {
        const std::string msg = RunSim("--replay " + c.file, status);
        EXPECT_EQ(status, 2) << c.file << ": " << msg;
        EXPECT_NE(msg.find(c.says), std::string::npos) << c.file << ": " << msg;
        EXPECT_EQ(std::count(msg.begin(), msg.end(), '\n'), 1) << c.file << ": " << msg;
    }
}

}  // namespace
}  // namespace vx::test
