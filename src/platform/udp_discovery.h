// UDP for finding games on the local network: a datagram to everybody on
// each interface (IPv4 on the interface's own broadcast address, IPv6 on a
// link-local multicast group), a reply to one sender, and non-blocking
// receives that say where a datagram came from. What the datagrams mean is
// not this file's business.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx::net {

inline constexpr uint16_t kDiscoveryPort = 47000;
// ff02::5658: link-local scope, so it never leaves the link it is sent on.
inline constexpr const char* kDiscoveryGroup6 = "ff02::5658";

// VENDRIX_DISCOVERY_PORT when it holds a port number 1..65535, else 47000.
uint16_t DiscoveryPortFromEnvironment();

// The interfaces discovery may use: every one, or those named in
// VENDRIX_DISCOVERY_INTERFACES (comma separated; "" or "none" for none),
// which keeps test runs to the loopback interface.
struct InterfaceFilter {
    bool all = true;
    std::vector<std::string> names;

    static InterfaceFilter Only(std::vector<std::string> names) { return {false, std::move(names)}; }
    static InterfaceFilter FromEnvironment();
    bool Allows(const std::string& name) const;
};

// This computer's name as the network should see it.
std::string ComputerName();

struct UdpPeer {
    sockaddr_storage addr{};
    socklen_t len = 0;
    // "192.168.1.5", or "fe80::1%eth0" for a link-local IPv6 address: a text
    // the battle connection's resolver takes as it is.
    std::string Host() const;
    bool IsV4() const { return addr.ss_family == AF_INET; }
};

struct Datagram {
    std::string bytes;
    UdpPeer from;
    std::string interfaceName;  // where it arrived
};

class UdpDiscovery {
public:
    UdpDiscovery() = default;
    ~UdpDiscovery();
    UdpDiscovery(const UdpDiscovery&) = delete;
    UdpDiscovery& operator=(const UdpDiscovery&) = delete;

    // `listen`: bound to `port` beside any other program on this computer that
    // does the same, to hear what is sent to everybody; else on a port of its
    // own, to hear replies. Returns "" or why neither IPv4 nor IPv6 would open.
    std::string Open(uint16_t port, bool listen, InterfaceFilter filter);
    void Close();
    bool IsOpen() const { return fd4_ >= 0 || fd6_ >= 0; }

    // To `port` on every allowed interface that is up. Reads the interfaces
    // afresh each time, so one that comes up later is used too.
    void SendToAll(std::string_view bytes);
    void SendTo(const UdpPeer& to, std::string_view bytes);
    // One datagram that has arrived on an allowed interface; false when none
    // waits. Datagrams larger than `maxSize` are read and dropped.
    bool Receive(Datagram& d, std::size_t maxSize);
    // The sender is on the link of `interfaceName`, where its datagram
    // arrived: within one of that interface's IPv4 subnets (the loopback
    // interface's own for this computer), or IPv6 link-local on it. A
    // datagram whose sender belongs to another link crossed over and is not
    // answered.
    bool OnLinkOf(const UdpPeer& peer, const std::string& interfaceName) const;

    struct Interface {
        std::string name;
        unsigned index = 0;
        bool v4 = false;  // else an IPv6 link-local address
        in_addr addr4{}, mask4{}, broadcast4{};
        in6_addr addr6{};  // the link-local one
    };

private:
    void ReadInterfaces();
    void JoinGroups();
    bool ReceiveOn(int fd, Datagram& d, std::size_t maxSize);

    int fd4_ = -1, fd6_ = -1;
    uint16_t port_ = 0;
    bool listen_ = false;
    InterfaceFilter filter_;
    std::vector<Interface> interfaces_;
    std::vector<unsigned> joined_;  // interface indexes in the IPv6 group
};

}  // namespace vx::net
