/*
 * Checks the Redis protocol code without a server: commands are encoded, replies are taken one at
 * a time from the front of a buffer, and a room's directory entry is written and read back.
 */
#include <gtest/gtest.h>

#include "relay/redis_directory.h"
#include "relay/resp.h"

namespace vx::relay {
namespace {

TEST(RelayResp, CommandsAreArraysOfBulkStrings) {
    EXPECT_EQ(RespCommand({"GET", "k"}), "*2\r\n$3\r\nGET\r\n$1\r\nk\r\n");
    EXPECT_EQ(RespCommand({"SET", ""}), "*2\r\n$3\r\nSET\r\n$0\r\n\r\n");
}

TEST(RelayResp, RepliesAreTakenWholeAndInOrder) {
    // Six replies lie back to back, and each call must remove exactly one. The array contains a
    // nil, and the last string's length of 5 counts the line break inside it.
    std::string in = "+OK\r\n$-1\r\n:42\r\n-ERR no\r\n*2\r\n$3\r\nabc\r\n$-1\r\n$5\r\na\r\nbc\r\n";
    bool bad = false;
    const RespValue::Kind kinds[] = {RespValue::Kind::Simple, RespValue::Kind::Nil, RespValue::Kind::Integer,
                                     RespValue::Kind::Error, RespValue::Kind::Array, RespValue::Kind::Bulk};
    std::vector<RespValue> got;
    for (RespValue::Kind k : kinds) {
        auto v = TakeReply(in, bad);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->kind, k);
        got.push_back(*v);
    }
    EXPECT_FALSE(bad);
    EXPECT_EQ(in, "");
    EXPECT_EQ(got[2].integer, 42);
    EXPECT_EQ(got[4].items[0].text, "abc");
    EXPECT_EQ(got[5].text, "a\r\nbc") << "a bulk string holds any bytes";
}

TEST(RelayResp, APartReplyWaitsAndNonsenseIsSaid) {
    bool bad = false;
    // An incomplete reply is neither an error nor consumed. In the third case the array's first
    // item is whole, yet it must stay until the second arrives.
    for (std::string part : {"+O", "$5\r\nab", "*2\r\n:1\r\n", "*1\r\n$3\r\nabc\r"}) {
        const std::string before = part;
        EXPECT_FALSE(TakeReply(part, bad)) << before;
        EXPECT_FALSE(bad) << before;
        EXPECT_EQ(part, before);
    }
    // More bytes could not mend these, so the bad flag is set. With $3 the fourth byte should
    // begin the line end but is d, and the last integer exceeds 64 bits.
    for (std::string junk : {"?x\r\n", ":1x\r\n", "$3\r\nabcd\r\n", "$-2\r\n", "*1\r\n*1\r\n*1\r\n*1\r\n*1\r\n:1\r\n",
                             ":99999999999999999999\r\n"}) {
        EXPECT_FALSE(TakeReply(junk, bad));
        EXPECT_TRUE(bad) << junk;
    }
}

// Tabs separate the entry's seven fields. The bad ones lack a name, carry a flag of 2, hide a
// newline in the name, or leave the version or first address empty.
TEST(RelayResp, ADirectoryEntryReadsBackAndRefusesWhatAGameLineCannotCarry) {
    RoomInfo info;
    info.isPublic = true;
    info.mode = Mode::C;
    info.state = RoomState::Playing;
    info.version = "1.1.0";
    info.name = "Anna's PC";
    const Holder h{"relay1.example.org:47800", "relay1.example.org:47801"};
    Holder h2;
    RoomInfo i2;
    ASSERT_TRUE(RedisDirectory::ReadEntry(RedisDirectory::Entry(h, info), h2, i2));
    EXPECT_EQ(h2.tcp, h.tcp);
    EXPECT_EQ(h2.ws, h.ws);
    EXPECT_EQ(i2.name, info.name);
    EXPECT_EQ(i2.mode, Mode::C);
    EXPECT_EQ(i2.state, RoomState::Playing);
    for (const char* bad : {"", "a\tb\t1\ta\twaiting\t1.1.0", "a\tb\t2\ta\twaiting\t1.1.0\tx",
                            "a\tb\t1\ta\twaiting\t1.1.0\tline\nfeed", "a\tb\t1\ta\twaiting\t\tx",
                            "\tb\t1\ta\twaiting\t1.1.0\tx"})
        EXPECT_FALSE(RedisDirectory::ReadEntry(bad, h2, i2)) << bad;
}

}  // namespace
}  // namespace vx::relay
