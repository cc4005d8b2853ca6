// Discovery in tests: the loopback interface only, on a port of the test's own.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "battle/discovery.h"

namespace vx::test {

inline const net::InterfaceFilter kLoopbackOnly = net::InterfaceFilter::Only({"lo"});

// A UDP port nobody used a moment ago.
inline uint16_t FreeUdpPort() {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// A host waiting on position 12.
inline discovery::Announcement WaitingHost() {
    discovery::Announcement a;
    a.computerName = "here";
    a.position = 12;
    a.tcpPort = 47012;
    a.programVersion = "9.9";
    return a;
}

}  // namespace vx::test
