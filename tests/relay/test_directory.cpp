// Two relays that share one room directory in a redis-server the test
// starts: a code made on one is found through the other, which sends the
// joiner to the relay that holds the room; the public list is the same on both.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "relay/redis_directory.h"
#include "relay_fixture.h"

extern char** environ;

namespace vx::relay::test {
namespace {

uint16_t FreePort() {
    asio::io_context io;
    tcp::acceptor a(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    return a.local_endpoint().port();
}

struct RedisServer {
    uint16_t port = FreePort();
    pid_t pid = -1;
    RedisServer() {
        const std::string p = std::to_string(port);
        const char* argv[] = {"redis-server", "--port", p.c_str(), "--bind", "127.0.0.1", "--save", "",
                              "--appendonly", "no", "--loglevel", "warning", nullptr};
        if (posix_spawnp(&pid, "redis-server", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) pid = -1;
        for (int i = 0; i < 200 && pid > 0; ++i) {
            Client probe(port);
            if (probe.Connected()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~RedisServer() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

// A relay with its own io_context thread and a directory on that context.
struct SharedRelay {
    std::unique_ptr<RedisDirectory> directory;
    std::unique_ptr<Relay> relay;
    SharedRelay(uint16_t redisPort, uint16_t port, uint16_t wsPort) {
        // The directory must run on the relay's thread: made before the
        // thread starts, on the context the relay will run.
        relay = std::make_unique<Relay>(Limits{}, nullptr, Holder{}, "", "", [&](asio::io_context& io) {
            directory = std::make_unique<RedisDirectory>(
                io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), redisPort),
                Holder{"127.0.0.1:" + std::to_string(port), "127.0.0.1:" + std::to_string(wsPort)});
            return directory.get();
        }, port, wsPort);
        // Its socket goes while its context is still there.
        relay->onStop = [this] { directory.reset(); };
    }
};

TEST(RelayDirectory, ACodeMadeOnOneRelayIsJoinedThroughTheOther) {
    RedisServer redis;
    ASSERT_GT(redis.pid, 0) << "redis-server did not start";
    const uint16_t aPort = FreePort(), aWs = FreePort(), bPort = FreePort(), bWs = FreePort();
    SharedRelay a(redis.port, aPort, aWs), b(redis.port, bPort, bWs);

    Room room(aPort, "127.0.0.1", "VENDRIX-RELAY-01 HOST public a 1.1.0 shared\n");
    ASSERT_TRUE(room.Open());
    // Through B: sent on to A.
    Client viaB(bPort);
    viaB.Send("VENDRIX-RELAY-01 JOIN " + room.code + "\n");
    EXPECT_EQ(viaB.Line(), "MOVED 127.0.0.1:" + std::to_string(aPort));
    // B lists A's public room.
    Client list(bPort);
    list.Send("VENDRIX-RELAY-01 LIST\n");
    EXPECT_EQ(list.Line(), "GAME " + room.code + " a waiting 1.1.0 shared");
    EXPECT_EQ(list.Line(), "END");
    // The joiner goes where it was sent.
    ASSERT_EQ(room.Join(aPort), "");
    room.answer->Send("VENDRIX-HOST-01");
    EXPECT_EQ(room.joiner->Exactly(15), "VENDRIX-HOST-01");
    // A code nobody holds is wrong on every relay.
    Client wrong(bPort);
    wrong.Send("VENDRIX-RELAY-01 JOIN 00000000\n");
    EXPECT_EQ(wrong.Line(), "ERROR no game has that code");
    // The host goes: the code goes from the directory too.
    room.control->Close();
    EXPECT_TRUE(room.joiner->ClosedWithin(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Client gone(bPort);
    gone.Send("VENDRIX-RELAY-01 JOIN " + room.code + "\n");
    EXPECT_EQ(gone.Line(), "ERROR no game has that code");
}

TEST(RelayDirectory, WithoutItsDirectoryARelayMakesNoRooms) {
    const uint16_t nobody = FreePort();
    SharedRelay a(nobody, FreePort(), FreePort());
    Client host(a.relay->port);
    host.Send("VENDRIX-RELAY-01 HOST private a 1.1.0 x\n");
    EXPECT_EQ(host.Line(4), "ERROR the relay cannot make a room just now");
}

}  // namespace
}  // namespace vx::relay::test
