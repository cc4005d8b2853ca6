/*
 * Runs real TCP connections over the loopback interface, with both ends in one thread. TcpListener
 * opens a port, TcpConnector reaches it in the background of repeated Poll calls, and each side
 * ends up with a TcpConnection to send and receive on. Since both ends take turns, waiting is done
 * by asking again with short sleeps and a limit on the tries.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/socket.h"

namespace vx::net {
namespace {

// Creating the socket fails where the system has no IPv6, and the ::1 case is then left out.
bool HasIpv6Loopback() {
    int fd = ::socket(AF_INET6, SOCK_STREAM, 0);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// Gives null when the connector reports failure or after 1000 tries of about 1 ms. The caller owns
// the connection, which outlives the connector.
std::unique_ptr<TcpConnection> ConnectTo(const std::string& host, uint16_t port) {
    TcpConnector c;
    c.Start(host, port);
    for (int i = 0; i < 1000 && !c.Failed(); ++i) {
        if (auto conn = c.Poll()) return conn;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return nullptr;
}

std::unique_ptr<TcpConnection> AcceptFrom(TcpListener& l) {
    for (int i = 0; i < 1000; ++i) {
        if (auto conn = l.Accept()) return conn;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return nullptr;
}

TEST(Socket, ListensOnIpv4AndIpv6AndCarriesBytesBothWays) {
    TcpListener listener;
    // Port 0 lets the system pick a free port, which Port() then tells. An empty string from Open
    // means success.
    ASSERT_EQ(listener.Open(0), "");
    std::vector<std::string> hosts{"127.0.0.1", "localhost"};
    if (HasIpv6Loopback()) hosts.push_back("::1");
    for (const std::string& host : hosts) {
        auto client = ConnectTo(host, listener.Port());
        ASSERT_TRUE(client) << host;
        auto served = AcceptFrom(listener);
        ASSERT_TRUE(served) << host;
        client->Send("ping;");
        served->Send("pong;");
        std::string atServer, atClient;
        // TCP may deliver a message in pieces, so the parts are added up until both sides have
        // their 5 bytes.
        for (int i = 0; i < 1000 && (atServer.size() < 5 || atClient.size() < 5); ++i) {
            atServer += served->Receive(1024);
            atClient += client->Receive(1024);
        }
        EXPECT_EQ(atServer, "ping;") << host;
        EXPECT_EQ(atClient, "pong;") << host;
    }
}

TEST(Socket, ReceiveKeepsItsLimitAndDropsTheRest) {
    TcpListener listener;
    ASSERT_EQ(listener.Open(0), "");
    auto client = ConnectTo("127.0.0.1", listener.Port());
    auto served = AcceptFrom(listener);
    ASSERT_TRUE(client && served);
    client->Send(std::string(5000, 'a'));
    // Gives the 5000 bytes time to arrive. Bytes still under way during the first Receive would
    // turn up later, in front of the "b".
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(served->Receive(100), std::string(100, 'a'));
    client->Send("b");
    std::string next;
    for (int i = 0; i < 1000 && next.empty(); ++i) next = served->Receive(100);
    EXPECT_EQ(next, "b");  // the 4900 extra bytes are gone, not queued
}

TEST(Socket, APortInUseAndARefusedConnectionAreReported) {
    TcpListener first, second;
    ASSERT_EQ(first.Open(0), "");
    EXPECT_NE(second.Open(first.Port()), "");
    // Noted before Close. Once the listener is gone nothing answers on this port, so the
    // connection is refused.
    const uint16_t closedPort = first.Port();
    first.Close();
    TcpConnector c;
    c.Start("127.0.0.1", closedPort);
    for (int i = 0; i < 1000 && !c.Failed(); ++i) {
        // A refused attempt must not hand out a connection while its failure is still being found
        // out.
        EXPECT_FALSE(c.Poll());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(c.Failed());
    EXPECT_NE(c.Failure(), "");
}

}  // namespace
}  // namespace vx::net
