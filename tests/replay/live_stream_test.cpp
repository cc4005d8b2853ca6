// A game's live stream as the watcher and the host read it: records taken
// one at a time, a corrupt one named, and the host's judgement of the
// joiner's games.
#include <gtest/gtest.h>

#include <fstream>

#include "replay/bytes.h"
#include "replay/live_stream.h"
#include "sim_program.h"

namespace vx::replay {
namespace {

using watch::Kind;
using watch::Record;
using watch::Side;

// Makes by hand the starts, records and key events of a game's stream and feeds them to its two
// readers. GameAssembler takes a head, batches of events and a finish, in that order, and gives
// back the bytes of a whole replay file. FeedCheck judges records against the host's pieces, mode
// and clock, and answers with a reason when it refuses. Both keep state from one call to the next,
// so the order of the calls matters and cases that must not affect each other get an object of
// their own. The last test runs the simulator program itself.
Start BattleStart(int mode, int8_t firstPiece) {
    Start s;
    s.BattleActive = 1;
    s.IsHost = 0;
    s.Mode = static_cast<uint8_t>(mode);
    s.PieceSequence.fill(3);
    s.PieceSequence[1] = firstPiece;
    return s;
}

// Writes the count first and then the events. previousTick is the tick of the last event sent
// before these, or 0 for the first batch, because the encoding of the ticks carries on from it.
Record EventsRecord(const std::vector<Event>& events, int64_t previousTick) {
    ByteWriter w;
    w.Uint(events.size());
    w.Raw(EncodeEvents(events.data(), events.size(), previousTick));
    return Record{Side::Joiner, Kind::Events, w.Bytes()};
}

// Says how far the game has run when there is no event to show it. The number counts from the
// start of the game, not from the record before.
Record TicksRecord(uint64_t ticks) {
    ByteWriter w;
    w.Uint(ticks);
    return Record{Side::Joiner, Kind::Ticks, w.Bytes()};
}

Event Key(int64_t tick, int code) {
    Event e;
    e.Tick = tick;
    e.What = Event::Key;
    e.A = code;
    e.B = 1;
    return e;
}

TEST(GameAssembler, HandsOnEachRecordsEventsAndMakesTheFinishedFileWhole) {
    Replay whole;
    whole.start = BattleStart(0, 5);
    // Ticks run from 7 to 210, all before the end at 400, and the codes go round 201, 202, 203,
    // 200.
    for (int i = 1; i <= 30; ++i) whole.events.push_back(Key(i * 7, 200 + i % 4));
    whole.end.Ticks = 400;
    whole.end.Score = 1234;

    GameAssembler game;
    std::string file, error;
    Replay rep;
    std::vector<Event> seen;
    // A name of 300 letters and a control byte must come out as 63 letters.
    ASSERT_EQ(game.Take({Side::Host, Kind::Name, std::string(300, 'n') + "\x01"}, file, rep, error),
              GameAssembler::Got::Nothing);
    EXPECT_EQ(game.Name(), std::string(63, 'n'));
    game.Take({Side::Host, Kind::Head, EncodeHead(whole.start)}, file, rep, error);
    EXPECT_EQ(game.CurrentStart().PieceSequence[1], 5);
    // Three batches of ten. The number of events has to stay a multiple of ten, or the end of the
    // last batch would lie past the end of the vector.
    for (std::size_t at = 0; at < whole.events.size(); at += 10) {
        const std::vector<Event> part(whole.events.begin() + at, whole.events.begin() + at + 10);
        // The second batch passes events[9].Tick, which is 70, as its previous tick. Take adds to
        // seen instead of replacing it, so after three calls it holds all 30 events.
        ASSERT_EQ(game.Take(EventsRecord(part, at ? whole.events[at - 1].Tick : 0), file, rep, error, &seen),
                  GameAssembler::Got::Nothing)
            << error;
        EXPECT_EQ(game.LastEventTick(), part.back().Tick);
    }
    ASSERT_EQ(seen.size(), whole.events.size());
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].Tick, whole.events[i].Tick);
    ASSERT_EQ(game.Take({Side::Host, Kind::Finish, EncodeEnd(whole.end)}, file, rep, error), GameAssembler::Got::Game)
        << error;
    // Put together from its records, the game must equal the file that Encode makes in one go,
    // byte for byte.
    EXPECT_EQ(file, Encode(whole));
}

TEST(GameAssembler, ACorruptRecordSaysWhatIsWrong) {
    const std::string head = EncodeHead(BattleStart(0, 1));
    struct Case {
        const char* name;
        Record record;
        const char* says;
    };
    // The event of no kind is given with its length, 4, because a plain literal would end at its
    // zero byte.
    const Case cases[] = {
        {"not a head", {Side::Host, Kind::Head, "VXREPLAX\x01"}, "head"},
        {"a head cut short", {Side::Host, Kind::Head, head.substr(0, head.size() / 2)}, "cut short"},
        {"events without a count", {Side::Host, Kind::Events, ""}, "count"},
        {"more events counted than there are", {Side::Host, Kind::Events, "\x05\x01\x01"}, "fewer events"},
        {"an event of no kind", {Side::Host, Kind::Events, std::string("\x01\x01\x09\x00", 4)}, "event is corrupt"},
        {"bytes after the events", {Side::Host, Kind::Events, std::string("\x01\x01\x01\x02\x07", 5)}, "after"},
    };
    for (const Case& c : cases) {
        GameAssembler game;
        std::string file, error;
        Replay rep;
        // Events need a game to belong to, so a good head goes first and the fault found is that
        // of the record under test.
        if (c.record.kind != Kind::Head) game.Take({Side::Host, Kind::Head, head}, file, rep, error);
        EXPECT_EQ(game.Take(c.record, file, rep, error), GameAssembler::Got::Rubbish) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        // A corrupt record ends the game it came in, even after a good head.
        EXPECT_FALSE(game.InGame()) << c.name;
    }
}

TEST(FeedCheck, TheJoinersGameMustBeThisBattlesAndKeepToTheClock) {
    // The same sequence BattleStart(2, 5) makes: 3 everywhere but at index 1. The case of other
    // pieces differs from it at that one index, 6 against 5.
    FeedCheck::Sequence host;
    host.fill(3);
    host[1] = 5;
    const Record head{Side::Joiner, Kind::Head, EncodeHead(BattleStart(2, 5))};
    struct Case {
        const char* name;
        Start start;
        const char* refused;  // "" shown
    };
    Start hostsOwn = BattleStart(2, 5);
    hostsOwn.IsHost = 1;
    Start solo = BattleStart(2, 5);
    solo.BattleActive = 0;
    const Case heads[] = {
        {"the joiner's game of this battle", BattleStart(2, 5), ""},
        {"another mode", BattleStart(0, 5), "mode"},
        {"other pieces", BattleStart(2, 6), "pieces"},
        {"a host's game", hostsOwn, "joiner's battle game"},
        {"a one-player game", solo, "joiner's battle game"},
    };
    for (const Case& c : heads) {
        FeedCheck check;
        const std::string why = check.Judge({Side::Joiner, Kind::Head, EncodeHead(c.start)}, 10, host, 2);
        EXPECT_NE(why.find(c.refused), std::string::npos) << c.name << ": " << why;
        // Judge answers with the reason for a refusal and with nothing for a game it lets through,
        // so it must be silent exactly where the case names no reason.
        EXPECT_EQ(why.empty(), *c.refused == 0) << c.name;
        // Once refused, the rest of that game is too.
        if (!why.empty()) {
            // One tick is far within the clock, so only the earlier refusal can be the reason.
            EXPECT_NE(check.Judge(TicksRecord(1), 10, host, 2), "") << c.name;
        }
    }

    // Ten seconds after its head: 500 ticks and the slack, no more.
    const int64_t allowed = 500 + FeedCheck::kSlackTicks;
    FeedCheck check;
    ASSERT_EQ(check.Judge(head, 100, host, 2), "");
    // The limit itself is still allowed. The event after it has the same tick and passes too,
    // since ticks are positions in the game and are not added up.
    EXPECT_EQ(check.Judge(TicksRecord(allowed), 110, host, 2), "");
    EXPECT_EQ(check.Judge(EventsRecord({Key(allowed, 200)}, 0), 110, host, 2), "");
    EXPECT_NE(check.Judge(EventsRecord({Key(allowed + 60, 201)}, allowed), 110, host, 2).find("ahead"),
              std::string::npos);
    // A second object, because the first has just refused its game. Here a single tick over the
    // limit is enough.
    FeedCheck ticks;
    ASSERT_EQ(ticks.Judge(head, 100, host, 2), "");
    EXPECT_NE(ticks.Judge(TicksRecord(allowed + 1), 110, host, 2).find("ahead"), std::string::npos);
    // The next game starts afresh.
    EXPECT_EQ(ticks.Judge(head, 200, host, 2), "");
}

// Said before any watching, rather than found out with nothing written.
TEST(WatchFiles, AFolderThatCannotTakeTheFilesEndsTheWatcherAtOnce) {
    const std::string file = std::string(VX_BINARY_DIR) + "/watch-files-not-a-folder";
    std::ofstream(file) << "x";
    // One path does not exist and the other is an ordinary file; both must get the same message.
    for (const std::string& dir : {std::string("/nonexistent/watched"), file}) {
        int status = 0;
        const std::string out = test::RunSim("--watch 127.0.0.1 --position 1 --watch-files " + dir, status);
        EXPECT_EQ(status, 2) << out;
        EXPECT_NE(out.find("--watch-files " + dir + ": no such folder"), std::string::npos) << out;
    }
}

}  // namespace
}  // namespace vx::replay
