/*
 * Checks the text lines that relay and clients exchange, with no sockets involved. A client's
 * first line goes through ParseHello and FormatHello, the relay's lines are built, cut from a
 * buffer by TakeLine and read by ParseReply, and a host's state messages have their own pair of
 * functions. Both directions are strict: a line that differs by one space or one letter's case is
 * refused instead of repaired.
 */
#include <gtest/gtest.h>

#include "relay/hello.h"

namespace vx::relay {
namespace {

// Each line is parsed and formatted again, and must come back byte for byte with a newline added.
// A field that the parser drops or the formatter spells differently therefore fails here, even
// without a check of its own.
TEST(RelayHello, ReadsEveryKindAndWritesItBack) {
    const char* lines[] = {
        "VENDRIX-RELAY-01 LIST",
        "VENDRIX-RELAY-01 HOST public a 1.1.0 Anna's PC",
        "VENDRIX-RELAY-01 HOST private c 1.1.0 x",
        "VENDRIX-RELAY-01 JOIN 7K3M9QXD",
        "VENDRIX-RELAY-01 WATCH 7K3M9QXD",
        "VENDRIX-RELAY-01 FEED 7K3M9QXD 0123456789abcdef",
        "VENDRIX-RELAY-01 ANSWER 7K3M9QXD 0123456789abcdef 42",
    };
    for (const char* line : lines) {
        const auto h = ParseHello(line);
        ASSERT_TRUE(h) << line;
        EXPECT_EQ(FormatHello(*h), std::string(line) + "\n");
    }
    const auto host = ParseHello(lines[1]);
    EXPECT_TRUE(host->room.isPublic);
    EXPECT_EQ(host->room.mode, Mode::A);
    EXPECT_EQ(host->room.name, "Anna's PC");
    EXPECT_EQ(ParseHello(lines[6])->call, 42u);
}

// Each line breaks one rule, so a parser that grows more lenient shows which rule it lost. Keys
// must be sixteen lowercase hex digits. A call number may have no sign or leading zero, and
// 9999999999 does not fit in 32 bits.
TEST(RelayHello, RefusesAnythingElse) {
    const std::string longName(64, 'n');
    const char* lines[] = {
        "",
        "VENDRIX-RELAY-01",
        "VENDRIX-RELAY-02 LIST",
        "VENDRIX-RELAY-01 LIST ",
        "VENDRIX-RELAY-01  LIST",
        "vendrix-relay-01 LIST",
        "VENDRIX-RELAY-01 HOST open a 1.1.0 x",
        "VENDRIX-RELAY-01 HOST public b 1.1.0 x",   // mode B is no battle
        "VENDRIX-RELAY-01 HOST public a 1.1.0",     // no name
        "VENDRIX-RELAY-01 HOST public a 1.1.0 ",    // empty name
        "VENDRIX-RELAY-01 HOST public a 0123456789abcdef x",  // version too long
        "VENDRIX-RELAY-01 HOST public a 1.1.0 tab\there",
        "VENDRIX-RELAY-01 JOIN 7k3m9qxd",           // the wire has the relay's own spelling
        "VENDRIX-RELAY-01 JOIN 7K3M-9QXD",
        "VENDRIX-RELAY-01 JOIN 7K3M9QXD extra",
        "VENDRIX-RELAY-01 FEED 7K3M9QXD 0123456789ABCDEF",
        "VENDRIX-RELAY-01 FEED 7K3M9QXD 0123",
        "VENDRIX-RELAY-01 ANSWER 7K3M9QXD 0123456789abcdef",
        "VENDRIX-RELAY-01 ANSWER 7K3M9QXD 0123456789abcdef -1",
        "VENDRIX-RELAY-01 ANSWER 7K3M9QXD 0123456789abcdef 9999999999",
        "VENDRIX-RELAY-01 ANSWER 7K3M9QXD 0123456789abcdef 07",
        "VENDRIX-RELAY-01 SHOUT 7K3M9QXD",
    };
    for (const char* line : lines) EXPECT_FALSE(ParseHello(line)) << line;
    // The name's limit from both sides: 64 characters are refused, and the same name less one, 63,
    // is accepted.
    EXPECT_FALSE(ParseHello("VENDRIX-RELAY-01 HOST public a 1.1.0 " + longName));
    EXPECT_TRUE(ParseHello("VENDRIX-RELAY-01 HOST public a 1.1.0 " + longName.substr(1)));
}

TEST(RelayHello, RelayLinesReadBackAsTheClientSeesThem) {
    RoomInfo info;
    info.isPublic = true;
    info.mode = Mode::C;
    info.state = RoomState::Playing;
    info.version = "1.1.0";
    info.name = "two words";
    struct Case {
        std::string line;
        Reply::Kind kind;
    } cases[] = {
        {RoomLine("7K3M9QXD", "0123456789abcdef"), Reply::Kind::Room},
        {PairedLine(), Reply::Kind::Paired},
        {PairedLine("0123456789abcdef"), Reply::Kind::Paired},
        {CallLine(7, CallKind::Feed), Reply::Kind::Call},
        {ErrorLine("no game has that code"), Reply::Kind::Error},
        {MovedLine("relay2.example.org:47800"), Reply::Kind::Moved},
        {GameLine("7K3M9QXD", info), Reply::Kind::Game},
        {std::string(kExpiredLine), Reply::Kind::Expired},
        {std::string(kEndLine), Reply::Kind::End},
    };
    for (Case& c : cases) {
        // The formatted line brings its own newline, and battle bytes follow at once, as they can
        // in a single read. TakeLine must cut exactly at that newline, because bytes it swallowed
        // would be lost to the battle.
        std::string buffer = c.line + "VENDRIX-HOST-01";
        const auto line = TakeLine(buffer);
        ASSERT_TRUE(line);
        EXPECT_EQ(buffer, "VENDRIX-HOST-01") << "the battle's bytes after the line stay";
        const auto r = ParseReply(*line);
        ASSERT_TRUE(r) << c.line;
        EXPECT_EQ(r->kind, c.kind) << c.line;
    }
    // A game's name is the rest of the line, so its spaces belong to it and are not field breaks.
    const auto game = ParseReply("GAME 7K3M9QXD c playing 1.1.0 two words");
    EXPECT_EQ(game->room.name, "two words");
    EXPECT_EQ(game->room.state, RoomState::Playing);
    EXPECT_EQ(ParseReply("CALL 7 feed")->callKind, CallKind::Feed);
    for (const char* bad : {"PAIRED x", "CALL x battle", "CALL 1 dance", "ROOM 7K3M9QXD", "ERROR", "GAME 7K3M9QXD b waiting 1 x", "HELLO"})
        EXPECT_FALSE(ParseReply(bad)) << bad;

    // Without a newline nothing is taken and the buffer stays as it was, so the caller can append
    // the next read and try again.
    std::string partial = "ROOM 7K3M";
    EXPECT_FALSE(TakeLine(partial));
    EXPECT_EQ(partial, "ROOM 7K3M");
}

TEST(RelayHello, TheHostsRoomConnectionSaysOnlyItsState) {
    EXPECT_EQ(ParseRoomMessage("STATE playing")->state, RoomState::Playing);
    EXPECT_EQ(FormatRoomMessage({RoomState::Waiting}), "STATE waiting\n");
    for (const char* bad : {"STATE", "STATE over", "STATE playing now", "state playing", ""})
        EXPECT_FALSE(ParseRoomMessage(bad)) << bad;
}

}  // namespace
}  // namespace vx::relay
