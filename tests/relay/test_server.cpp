// The relay over loopback: a battle's bytes pass untouched between the
// members of a room and nowhere else, and strangers who guess, dawdle,
// flood, crowd or stop reading cost the others nothing.
#include <gtest/gtest.h>

#include <vector>

#include "relay_fixture.h"

namespace vx::relay::test {
namespace {

Limits Quick() {
    Limits l;
    l.helloSeconds = 0.5;
    l.writeStallSeconds = 0.5;
    l.answerSeconds = 1;
    l.firstDelaySeconds = 0.2;
    l.maxDelaySeconds = 1;
    return l;
}

// Bytes one way and the other, and the time they took.
void ExpectCarried(Client& a, Client& b, const std::string& what) {
    ASSERT_TRUE(a.Send(what));
    EXPECT_EQ(b.Exactly(what.size()), what);
    ASSERT_TRUE(b.Send(what + "!"));
    EXPECT_EQ(a.Exactly(what.size() + 1), what + "!");
}

TEST(RelayServer, TheBattleHandshakeAndMessagesPassUntouchedBothWays) {
    Relay relay(Quick());
    Room room(relay.port);
    ASSERT_TRUE(room.Open());
    ASSERT_EQ(room.Join(relay.port), "");
    // The host's greeting, repeated as it is every poll, the answer, the start
    // and a few battle messages: byte for byte.
    ExpectCarried(*room.answer, *room.joiner, "VENDRIX-HOST-01VENDRIX-HOST-01");
    ExpectCarried(*room.joiner, *room.answer, "VENDRIX-JOIN-01");
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);  // any byte, the relay's line feed too
    ExpectCarried(*room.answer, *room.joiner, "Initialize" + all + "none;attackq41;");
    // A second joiner is turned away, and the room is listed as playing.
    Client late(relay.port);
    late.Send("VENDRIX-RELAY-01 JOIN " + room.code + "\n");
    EXPECT_EQ(late.Line(), "ERROR that game already has its two players");
    EXPECT_TRUE(late.ClosedWithin(1));
}

TEST(RelayServer, WatchersAndTheFeedComeInByTheSameCode) {
    Relay relay(Quick());
    Room room(relay.port);
    ASSERT_EQ(room.Join(relay.port), "");
    Client watcher(relay.port);
    watcher.Send("VENDRIX-RELAY-01 WATCH " + room.code + "\n");
    std::unique_ptr<Client> serve;
    ASSERT_EQ(room.AnswerCall(serve, relay.port), "");
    EXPECT_EQ(watcher.Line(), "PAIRED");
    ExpectCarried(watcher, *serve, "VENDRIX-WATCH-01\n");

    // The feed takes the joiner's token; a guessed one is refused.
    Client stranger(relay.port);
    stranger.Send("VENDRIX-RELAY-01 FEED " + room.code + " 0000000000000000\n");
    EXPECT_EQ(stranger.Line(), "ERROR no feed is wanted from you");
    Client feed(relay.port);
    feed.Send("VENDRIX-RELAY-01 FEED " + room.code + " " + room.feedToken + "\n");
    std::unique_ptr<Client> feedServe;
    ASSERT_EQ(room.AnswerCall(feedServe, relay.port), "");
    EXPECT_EQ(feed.Line(), "PAIRED");
    ExpectCarried(feed, *feedServe, "VENDRIX-FEED-01\n");
}

TEST(RelayServer, WrongCodesInALoopAreSlowedWhileARealJoinerGetsIn) {
    Limits lim = Quick();
    Relay relay(lim);
    Room room(relay.port);
    ASSERT_TRUE(room.Open());
    std::vector<double> answerTimes;
    std::atomic<bool> stop = false;
    std::thread guesser([&] {
        for (int i = 0; i < 12 && !stop; ++i) {
            Client c(relay.port, "127.0.0.9");
            const auto start = Clock::now();
            c.Send("VENDRIX-RELAY-01 JOIN 0000000" + std::to_string(i % 10) + "\n");
            const auto line = c.Line(5);
            answerTimes.push_back(Seconds(start));
            EXPECT_EQ(line, "ERROR no game has that code");
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = Clock::now();
    EXPECT_EQ(room.Join(relay.port, "127.0.0.2"), "");
    EXPECT_LT(Seconds(start), 0.5) << "the joiner is not held up by another address's guessing";
    ExpectCarried(*room.answer, *room.joiner, "VENDRIX-HOST-01");
    guesser.join();
    ASSERT_EQ(answerTimes.size(), 12u);
    // The first few go through at once, then each waits longer, up to the cap.
    for (std::size_t i = 0; i < lim.freeFailures; ++i) EXPECT_LT(answerTimes[i], 0.15) << i;
    EXPECT_GE(answerTimes[lim.freeFailures], 0.15);
    EXPECT_GE(answerTimes[lim.freeFailures + 2], 0.7);
    EXPECT_GE(answerTimes.back(), 0.9);
}

TEST(RelayServer, AHelloMustComeSoonAndBeALine) {
    Relay relay(Quick());
    Client silent(relay.port), trickle(relay.port), junk(relay.port), endless(relay.port);
    trickle.Send("VENDRIX-RELAY");  // never finished
    junk.Send("GET / HTTP/1.1\r\n\r\n");
    endless.Send(std::string(4000, 'x'));
    EXPECT_EQ(junk.Line(), "ERROR that is not a hello the relay knows");
    EXPECT_TRUE(junk.ClosedWithin(1));
    EXPECT_EQ(endless.Line(), "ERROR that is not a line the relay speaks");
    const auto start = Clock::now();
    EXPECT_TRUE(silent.ClosedWithin(2));
    EXPECT_TRUE(trickle.ClosedWithin(2));
    EXPECT_GE(Seconds(start), 0.2);
    EXPECT_EQ(relay.Ask([](Server& s) { return s.Connections(); }), 0u);
}

TEST(RelayServer, GarbageBeforePairingIsBoundedAndAfterItReachesOnlyThePartner) {
    Relay relay(Quick());
    Room room(relay.port), other(relay.port);
    ASSERT_EQ(other.Join(relay.port), "");
    // A caller that talks while it waits: a little is kept for the host...
    Client early(relay.port);
    early.Send("VENDRIX-RELAY-01 WATCH " + room.code + "\nVENDRIX-WATCH-01\n");
    std::unique_ptr<Client> serve;
    ASSERT_EQ(room.AnswerCall(serve, relay.port), "");
    EXPECT_EQ(serve->Exactly(17), "VENDRIX-WATCH-01\n");
    // ...much is refused before the host hears of it.
    Client chatty(relay.port);
    chatty.Send("VENDRIX-RELAY-01 JOIN " + room.code + "\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    chatty.Send(std::string(5000, 'g'));
    EXPECT_EQ(chatty.Line(), "ERROR too much was sent before the game began");
    ASSERT_TRUE(room.control->Line());  // its CALL, gone before the host answered
    // Paired, garbage goes to the partner and nowhere else.
    ASSERT_EQ(room.Join(relay.port), "");
    const std::string garbage(3000, '\xff');
    ASSERT_TRUE(room.joiner->Send(garbage));
    EXPECT_EQ(room.answer->Exactly(garbage.size()), garbage);
    EXPECT_EQ(other.answer->Receive(0.2), "");
    EXPECT_EQ(other.joiner->Receive(0.2), "");
    EXPECT_EQ(room.control->Receive(0.2), "");
    EXPECT_EQ(serve->Receive(0.2), "");
    ExpectCarried(*other.answer, *other.joiner, "none;");
}

TEST(RelayServer, AFloodIsPacedAndTheOtherRoomsGoOn) {
    Limits lim = Quick();
    lim.bytesPerSecond = 64 * 1024;
    lim.burstBytes = 64 * 1024;
    Relay relay(lim);
    Room flood(relay.port), calm(relay.port);
    ASSERT_EQ(flood.Join(relay.port), "");
    ASSERT_EQ(calm.Join(relay.port), "");
    std::atomic<bool> stop = false;
    std::thread flooder([&] {
        const std::string block(16384, 'f');
        while (!stop) flood.joiner->Send(block);
    });
    std::size_t got = 0;
    const auto start = Clock::now();
    while (Seconds(start) < 1.5) {
        got += flood.answer->Receive(0.1).size();
        const auto t = Clock::now();
        ExpectCarried(*calm.answer, *calm.joiner, "attackl21;");
        EXPECT_LT(Seconds(t), 0.1) << "a calm room's message waits for no flood";
    }
    stop = true;
    flood.joiner->Close();
    flooder.join();
    const double seconds = Seconds(start);
    EXPECT_LE(got, lim.burstBytes + lim.bytesPerSecond * seconds + 16384);
    EXPECT_GE(got, lim.bytesPerSecond * 0.5);
}

TEST(RelayServer, AWatcherThatDoesNotReadIsDropped) {
    Relay relay(Quick());
    Room room(relay.port);
    ASSERT_EQ(room.Join(relay.port), "");
    Client watcher(relay.port);
    watcher.ShrinkReceiveBuffer();
    watcher.Send("VENDRIX-RELAY-01 WATCH " + room.code + "\n");
    std::unique_ptr<Client> serve;
    ASSERT_EQ(room.AnswerCall(serve, relay.port), "");
    // The host's stream keeps coming; the watcher never reads a byte.
    std::atomic<bool> stop = false;
    std::thread host([&] {
        const std::string records(8192, 'r');
        while (!stop && serve->Send(records)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    EXPECT_TRUE(serve->ClosedWithin(5)) << "the relay gives up on the watcher and closes its pipe";
    stop = true;
    host.join();
    ExpectCarried(*room.answer, *room.joiner, "opphigh0000;");
    EXPECT_EQ(relay.Ask([&](Server& s) { return s.Rooms().Find(room.code)->watchers; }), 0u);
}

TEST(RelayServer, ACrowdFromOneAddressIsHeldToItsShare) {
    Limits lim = Quick();
    lim.connectionsPerAddress = 32;
    Relay relay(lim);
    std::vector<std::unique_ptr<Client>> crowd;
    for (int i = 0; i < 300; ++i) crowd.push_back(std::make_unique<Client>(relay.port, "127.0.0.7"));
    std::size_t turnedAway = 0;
    for (auto& c : crowd) turnedAway += c->ClosedWithin(0.01);
    // Those let in dawdle until their hello time runs out; the rest never were.
    EXPECT_GE(turnedAway, 300u - lim.connectionsPerAddress - 2);
    EXPECT_LE(relay.Ask([](Server& s) { return s.Connections(); }), lim.connectionsPerAddress);
    Room room(relay.port, "127.0.0.3");
    ASSERT_TRUE(room.Open());
    ASSERT_EQ(room.Join(relay.port, "127.0.0.4"), "");
    ExpectCarried(*room.answer, *room.joiner, "dobegin;");
}

TEST(RelayServer, AnUnusedRoomExpiresAndAGoneHostTakesItsRoom) {
    Limits lim = Quick();
    lim.unusedRoomSeconds = 0.5;
    Relay relay(lim);
    Room idle(relay.port), played(relay.port);
    ASSERT_EQ(played.Join(relay.port), "");
    EXPECT_EQ(idle.control->Line(3), "EXPIRED");
    EXPECT_TRUE(idle.control->ClosedWithin(1));
    Client late(relay.port, "127.0.0.5");
    late.Send("VENDRIX-RELAY-01 JOIN " + idle.code + "\n");
    EXPECT_EQ(late.Line(), "ERROR no game has that code");
    // The joined room stays until its host goes, and then all of it goes.
    ExpectCarried(*played.answer, *played.joiner, "none;");
    played.control->Close();
    EXPECT_TRUE(played.joiner->ClosedWithin(2));
    EXPECT_TRUE(played.answer->ClosedWithin(2));
    Client watcher(relay.port, "127.0.0.5");
    watcher.Send("VENDRIX-RELAY-01 WATCH " + played.code + "\n");
    EXPECT_EQ(watcher.Line(), "ERROR no game has that code");
}

TEST(RelayServer, PublicRoomsAreListedAndPrivateOnesAreNot) {
    Relay relay(Quick());
    Room open(relay.port, "127.0.0.1", "VENDRIX-RELAY-01 HOST public c 1.1.0 Open game\n");
    Room hidden(relay.port);
    Client list(relay.port);
    list.Send("VENDRIX-RELAY-01 LIST\n");
    EXPECT_EQ(list.Line(), "GAME " + open.code + " c waiting 1.1.0 Open game");
    EXPECT_EQ(list.Line(), "END");
    EXPECT_TRUE(list.ClosedWithin(1));
    // Joined from the list; it then shows as playing.
    ASSERT_EQ(open.Join(relay.port), "");
    Client again(relay.port);
    again.Send("VENDRIX-RELAY-01 LIST\n");
    EXPECT_EQ(again.Line(), "GAME " + open.code + " c playing 1.1.0 Open game");
}

TEST(RelayServer, AnAnswerWithoutTheRoomKeyPairsWithNobody) {
    Relay relay(Quick());
    Room room(relay.port);
    Client joiner(relay.port);
    joiner.Send("VENDRIX-RELAY-01 JOIN " + room.code + "\n");
    const auto call = room.control->Line();
    ASSERT_TRUE(call);
    Client thief(relay.port, "127.0.0.6");
    thief.Send("VENDRIX-RELAY-01 ANSWER " + room.code + " 0000000000000000 1\n");
    EXPECT_EQ(thief.Line(), "ERROR no such call");
    // Unanswered, the joiner is told in the end.
    EXPECT_EQ(joiner.Line(3), "ERROR the host did not answer");
}

}  // namespace
}  // namespace vx::relay::test
