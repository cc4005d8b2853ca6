/*
 * Checks the relay's room bookkeeping alone: connections are plain numbers and the time is passed
 * in, so nothing sleeps or opens a socket. A room is opened, a Call reserves a place and yields an
 * id, and the host's Answer with that id completes the pair. Places and rooms are given back by
 * Leave, Expire and HostGone. Refusals come back as error text, where an empty string means
 * success.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "relay/rooms.h"

namespace vx::relay {
namespace {

constexpr ConnId kHost = 1, kJoiner = 2, kAnswer = 3;
// Key and token are different secrets: the host answers calls with the key, and the joiner's feed
// needs the token.
const std::string kCode = "7K3M9QXD", kKey = "0123456789abcdef", kToken = "fedcba9876543210";

// Every test starts with one public room, opened at time 0 by kHost from 10.0.0.1. The limits are
// declared before the book because members are built in that order and the book is constructed
// from them.
struct Book : ::testing::Test {
    Limits lim;
    RoomBook book{lim};
    RoomInfo info;
    void SetUp() override {
        info.isPublic = true;
        info.name = "room";
        info.version = "1.1.0";
        ASSERT_EQ(book.Open(kCode, kKey, kToken, kHost, "10.0.0.1", info, 0), "");
    }
};

TEST_F(Book, AJoinerIsCalledAndPairedWithTheHostsAnswer) {
    const auto c = book.Call(kCode, kJoiner, CallKind::Battle, "", 1);
    ASSERT_EQ(c.error, "");
    EXPECT_EQ(c.host, kHost);
    // The joiner's place is taken from the call on, before the host has answered, so two joiners
    // cannot both be waiting for it.
    EXPECT_EQ(book.Call(kCode, 9, CallKind::Battle, "", 1).error, "that game already has its two players");
    // A wrong key and a wrong id get the same error, and neither uses up the call: the correct
    // answer below still succeeds.
    EXPECT_EQ(book.Answer(kCode, "ffffffffffffffff", c.id, kAnswer).error, "no such call");
    EXPECT_EQ(book.Answer(kCode, kKey, c.id + 1, kAnswer).error, "no such call");
    const auto a = book.Answer(kCode, kKey, c.id, kAnswer);
    ASSERT_EQ(a.error, "");
    EXPECT_EQ(a.caller, kJoiner);
    EXPECT_EQ(book.Answer(kCode, kKey, c.id, kAnswer).error, "no such call") << "a call is answered once";
    EXPECT_EQ(book.Find(kCode)->info.state, RoomState::Playing);
    EXPECT_EQ(book.Call(kCode, 9, CallKind::Battle, "", 1).error, "that game already has its two players");
}

TEST_F(Book, TheFeedComesOnlyFromTheJoinerWithItsToken) {
    EXPECT_NE(book.Call(kCode, 5, CallKind::Feed, kToken, 1).error, "") << "no joiner yet";
    const auto c = book.Call(kCode, kJoiner, CallKind::Battle, "", 1);
    book.Answer(kCode, kKey, c.id, kAnswer);
    // The room's key does not stand in for the token, even once the battle is on.
    EXPECT_NE(book.Call(kCode, 5, CallKind::Feed, kKey, 1).error, "");
    EXPECT_EQ(book.Call(kCode, 5, CallKind::Feed, kToken, 1).error, "");
    EXPECT_NE(book.Call(kCode, 6, CallKind::Feed, kToken, 1).error, "") << "one feed a battle";
}

TEST_F(Book, WatchersUpToTheLimitAndTheirPlacesComeBack) {
    for (ConnId w = 10; w < 10 + lim.watchersPerRoom; ++w) EXPECT_EQ(book.Call(kCode, w, CallKind::Watch, "", 1).error, "");
    EXPECT_NE(book.Call(kCode, 99, CallKind::Watch, "", 1).error, "");
    book.Leave(kCode, 10, true);
    EXPECT_EQ(book.Call(kCode, 99, CallKind::Watch, "", 1).error, "");
    // Unanswered calls time out and free their places.
    const auto t = book.Expire(1 + lim.answerSeconds);
    // Connection 10 left and 99 took its place, so the unanswered calls again number exactly the
    // limit.
    EXPECT_EQ(t.unanswered.size(), lim.watchersPerRoom);
    EXPECT_EQ(book.Call(kCode, 100, CallKind::Watch, "", 20).error, "");
}

TEST_F(Book, AnUnusedRoomExpiresAndAJoinedOneStays) {
    ASSERT_EQ(book.Open("22222222", kKey, kToken, 7, "10.0.0.1", info, 0), "");
    const auto c = book.Call("22222222", 8, CallKind::Battle, "", 1);
    book.Answer("22222222", kKey, c.id, 9);
    // Both rooms were opened at time 0, so they are equally old here. Only the answered battle
    // keeps the second one alive.
    const auto t = book.Expire(lim.unusedRoomSeconds);
    ASSERT_EQ(t.rooms.size(), 1u);
    EXPECT_EQ(t.rooms[0].code, kCode);
    EXPECT_TRUE(t.rooms[0].expired);
    EXPECT_FALSE(book.Has(kCode));
    EXPECT_TRUE(book.Has("22222222"));
    EXPECT_EQ(book.Call(kCode, kJoiner, CallKind::Battle, "", 1).error, "no game has that code");
}

TEST_F(Book, TheHostsGoingTakesTheRoomAndEveryMember) {
    const auto c = book.Call(kCode, kJoiner, CallKind::Battle, "", 1);
    book.Answer(kCode, kKey, c.id, kAnswer);
    book.Call(kCode, 20, CallKind::Watch, "", 1);
    const auto closed = book.HostGone(kCode);
    ASSERT_TRUE(closed);
    // Members are the paired connections; the watcher, whose call was not answered yet, is
    // reported among the callers instead.
    EXPECT_EQ(closed->members, (std::vector<ConnId>{kJoiner, kAnswer}));
    EXPECT_EQ(closed->callers, (std::vector<ConnId>{20}));
    EXPECT_FALSE(book.HostGone(kCode));
    // Its address may open rooms again.
    for (std::size_t i = 0; i < lim.roomsPerAddress; ++i)
        EXPECT_EQ(book.Open(std::string(7, '3') + char('0' + i), kKey, kToken, 30 + i, "10.0.0.1", info, 0), "");
    // The loop has just refilled the address's whole share, which also proves that HostGone gave
    // back the fixture's room.
    EXPECT_EQ(book.Open("44444444", kKey, kToken, 50, "10.0.0.1", info, 0), "too many rooms from your address");
    EXPECT_EQ(book.Open("44444444", kKey, kToken, 50, "10.0.0.2", info, 0), "");
}

TEST_F(Book, OnlyPublicRoomsAreListed) {
    RoomInfo hidden = info;
    hidden.isPublic = false;
    ASSERT_EQ(book.Open("55555555", kKey, kToken, 7, "10.0.0.3", hidden, 0), "");
    const auto listed = book.Listed(100);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].first, kCode);
    // Passing false lifts the public-only filter, so the hidden room is counted as well.
    EXPECT_EQ(book.Listed(100, false).size(), 2u);
}

}  // namespace
}  // namespace vx::relay
