#include "platform/udp_discovery.h"
#include "platform/socket.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vx::net {
namespace {

// A flood of datagrams that are not for us must not hold up a pass of the
// program: one Receive reads at most this many before it gives up for now.
constexpr int kDropsPerReceive = 256;

// The result is not looked at, so an option the system refuses does not stop the socket from
// opening.
void SetInt(int fd, int level, int name, int value) { ::setsockopt(fd, level, name, &value, sizeof value); }

// Returns a non-blocking socket bound to the port on all interfaces, or -1 with errno telling why.
// Port 0 lets the system choose one.
int OpenSocket(int family, uint16_t port, bool shared) {
    int fd = ::socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // Several copies of the game on one computer all hear what is sent to
    // everybody: each binds the port with SO_REUSEADDR.
    if (shared) SetInt(fd, SOL_SOCKET, SO_REUSEADDR, 1);
    int rc;
    if (family == AF_INET) {
        // Without this option the system refuses to send to a broadcast address.
        SetInt(fd, SOL_SOCKET, SO_BROADCAST, 1);
        // Makes recvmsg report the interface a datagram came in on, which ReceiveOn needs for the
        // filter.
        SetInt(fd, IPPROTO_IP, IP_PKTINFO, 1);
        // Nothing of ours is meant to pass a router.
        SetInt(fd, IPPROTO_IP, IP_TTL, 1);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        rc = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    } else {
        // Keeps IPv4 traffic off this socket, so that it can use the same port number as the IPv4
        // socket beside it.
        SetInt(fd, IPPROTO_IPV6, IPV6_V6ONLY, 1);
        SetInt(fd, IPPROTO_IPV6, IPV6_RECVPKTINFO, 1);
        SetInt(fd, IPPROTO_IPV6, IPV6_UNICAST_HOPS, 1);
        SetInt(fd, IPPROTO_IPV6, IPV6_MULTICAST_HOPS, 1);
        // Lets listeners on this same computer hear what we send to the group.
        SetInt(fd, IPPROTO_IPV6, IPV6_MULTICAST_LOOP, 1);
        sockaddr_in6 a{};
        a.sin6_family = AF_INET6;
        a.sin6_port = htons(port);
        a.sin6_addr = in6addr_any;
        rc = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    if (rc != 0) {
        // close may change errno, and Open still has to report why the bind failed.
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

// Gives "" for an index that belongs to no interface, including the 0 that ReceiveOn starts from.
std::string InterfaceName(unsigned index) {
    char name[IF_NAMESIZE] = {};
    return ::if_indextoname(index, name) ? std::string(name) : std::string();
}

in6_addr Group6() {
    in6_addr g{};
    ::inet_pton(AF_INET6, kDiscoveryGroup6, &g);
    return g;
}

}  // namespace

// Accepts only a complete decimal number from 1 to 65535. "40000" is used; "40000x", "0" and
// "70000" fall back to the default port.
uint16_t DiscoveryPortFromEnvironment() {
    const char* value = std::getenv("VENDRIX_DISCOVERY_PORT");
    if (!value || !*value) return kDiscoveryPort;
    char* end = nullptr;
    const long port = std::strtol(value, &end, 10);
    if (*end != '\0' || port < 1 || port > 65535) return kDiscoveryPort;
    return static_cast<uint16_t>(port);
}

// An unset variable gives the default filter. Once it is set, only the listed names pass:
// "eth0,,wlan0" allows two interfaces, while "" or "none" allows no interface at all. Names are
// compared exactly, so spaces around a comma count.
InterfaceFilter InterfaceFilter::FromEnvironment() {
    const char* value = std::getenv("VENDRIX_DISCOVERY_INTERFACES");
    if (!value) return {};
    InterfaceFilter f{false, {}};
    std::string list = value;
    for (std::size_t at = 0; at <= list.size();) {
        std::size_t comma = list.find(',', at);
        if (comma == std::string::npos) comma = list.size();
        std::string name = list.substr(at, comma - at);
        if (!name.empty() && name != "none") f.names.push_back(name);
        at = comma + 1;
    }
    return f;
}

bool InterfaceFilter::Allows(const std::string& name) const {
    return all || std::find(names.begin(), names.end(), name) != names.end();
}

std::string ComputerName() {
    char name[256] = {};
    // The last byte is kept out of the call and stays zero, because a name that was cut short need
    // not be terminated.
    if (::gethostname(name, sizeof name - 1) != 0 || !name[0]) return "unknown";
    return name;
}

std::string UdpPeer::Host() const {
    std::string host = NumericAddress(addr);
    if (addr.ss_family != AF_INET6) return host;
    // A link-local address means nothing without the interface it came in on.
    const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
    if (IN6_IS_ADDR_LINKLOCAL(&a->sin6_addr) && a->sin6_scope_id) host += "%" + InterfaceName(a->sin6_scope_id);
    return host;
}

UdpDiscovery::~UdpDiscovery() { Close(); }

// May be called repeatedly. Closing the socket also ends its group memberships, so joined_ has to
// be emptied or a later Open would not join again.
void UdpDiscovery::Close() {
    if (fd4_ >= 0) ::close(fd4_);
    if (fd6_ >= 0) ::close(fd6_);
    fd4_ = fd6_ = -1;
    joined_.clear();
    interfaces_.clear();
}

std::string UdpDiscovery::Open(uint16_t port, bool listen, InterfaceFilter filter) {
    Close();
#ifdef __EMSCRIPTEN__
    // A page's sockets are WebSockets to one address each: nothing to
    // everybody on a network, so no games are found or announced.
    (void)port;
    (void)listen;
    (void)filter;
    return "a web page cannot send to the local network";
#endif
    port_ = port;
    listen_ = listen;
    filter_ = std::move(filter);
    const uint16_t bindPort = listen ? port : 0;
    fd4_ = OpenSocket(AF_INET, bindPort, listen);
    const int err4 = errno;
    fd6_ = OpenSocket(AF_INET6, bindPort, listen);
    const int err6 = errno;
    if (!IsOpen())
        return "UDP port " + std::to_string(bindPort) + ": " + std::strerror(err4) + " (IPv6: " + std::strerror(err6) +
               ")";
    // Room for a burst of other people's datagrams between two passes, so
    // that a flood is read and dropped rather than crowding out a game.
    for (int fd : {fd4_, fd6_})
        if (fd >= 0) SetInt(fd, SOL_SOCKET, SO_RCVBUF, 1 << 20);
    ReadInterfaces();
    JoinGroups();
    return {};
}

void UdpDiscovery::ReadInterfaces() {
    interfaces_.clear();
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || !filter_.Allows(i->ifa_name)) continue;
        Interface it;
        it.name = i->ifa_name;
        it.index = ::if_nametoindex(i->ifa_name);
        if (i->ifa_addr->sa_family == AF_INET && i->ifa_netmask) {
            it.v4 = true;
            it.addr4 = reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr;
            it.mask4 = reinterpret_cast<sockaddr_in*>(i->ifa_netmask)->sin_addr;
            if ((i->ifa_flags & IFF_BROADCAST) && i->ifa_broadaddr)
                it.broadcast4 = reinterpret_cast<sockaddr_in*>(i->ifa_broadaddr)->sin_addr;
            // The loopback interface has no broadcast flag, and an address
            // added without "brd" has none set (getifaddrs then gives the
            // address itself), yet the subnet's directed broadcast reaches
            // everybody on it. A /31 or /32 has no broadcast address of its own.
            const bool hasSubnet = ntohl(it.mask4.s_addr) < 0xFFFFFFFEu;
            const bool unset = it.broadcast4.s_addr == 0 || it.broadcast4.s_addr == it.addr4.s_addr;
            if (unset) it.broadcast4.s_addr = 0;
            if (unset && hasSubnet &&
                ((i->ifa_flags & IFF_LOOPBACK) || (i->ifa_flags & IFF_BROADCAST)))
                it.broadcast4.s_addr = it.addr4.s_addr | ~it.mask4.s_addr;
            interfaces_.push_back(it);
        } else if (i->ifa_addr->sa_family == AF_INET6 && (i->ifa_flags & IFF_MULTICAST)) {
            const auto* a = reinterpret_cast<sockaddr_in6*>(i->ifa_addr);
            if (!IN6_IS_ADDR_LINKLOCAL(&a->sin6_addr)) continue;
            it.addr6 = a->sin6_addr;
            const bool seen = std::any_of(interfaces_.begin(), interfaces_.end(),
                                          [&](const Interface& o) { return !o.v4 && o.index == it.index; });
            if (!seen) interfaces_.push_back(it);
        }
    }
    ::freeifaddrs(list);
}

// Only the listening socket hears the group; replies come to the other one
// by its own address.
void UdpDiscovery::JoinGroups() {
    if (!listen_ || fd6_ < 0) return;
    for (const Interface& i : interfaces_) {
        // Joined indexes are remembered, so repeated calls ask only for new interfaces. A join
        // that fails is not recorded and is tried again at the next SendToAll.
        if (i.v4 || std::find(joined_.begin(), joined_.end(), i.index) != joined_.end()) continue;
        ipv6_mreq m{};
        m.ipv6mr_multiaddr = Group6();
        m.ipv6mr_interface = i.index;
        if (::setsockopt(fd6_, IPPROTO_IPV6, IPV6_JOIN_GROUP, &m, sizeof m) == 0) joined_.push_back(i.index);
    }
}

void UdpDiscovery::SendToAll(std::string_view bytes) {
    if (!IsOpen()) return;
    // Read again for each send, so that an interface that has come up since Open is reached and
    // its group joined.
    ReadInterfaces();
    JoinGroups();
    std::vector<uint32_t> sent4;
    for (const Interface& i : interfaces_) {
        if (i.v4 && fd4_ >= 0 && i.broadcast4.s_addr != 0) {
            // Two addresses in the same subnet share one broadcast address; it gets the message
            // only once.
            if (std::find(sent4.begin(), sent4.end(), i.broadcast4.s_addr) != sent4.end()) continue;
            sent4.push_back(i.broadcast4.s_addr);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(port_);
            to.sin_addr = i.broadcast4;
            ::sendto(fd4_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        } else if (!i.v4 && fd6_ >= 0) {
            sockaddr_in6 to{};
            to.sin6_family = AF_INET6;
            to.sin6_port = htons(port_);
            to.sin6_addr = Group6();
            // The group address is the same everywhere; the scope id selects the interface this
            // copy leaves by.
            to.sin6_scope_id = i.index;
            ::sendto(fd6_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        }
    }
}

void UdpDiscovery::SendTo(const UdpPeer& to, std::string_view bytes) {
    const int fd = to.IsV4() ? fd4_ : fd6_;
    if (fd < 0 || to.len == 0) return;
    ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to.addr), to.len);
}

bool UdpDiscovery::ReceiveOn(int fd, Datagram& d, std::size_t maxSize) {
    if (fd < 0) return false;
    std::string buf(maxSize + 1, '\0');
    for (int drops = 0; drops < kDropsPerReceive; ++drops) {
        iovec iov{buf.data(), buf.size()};
        alignas(cmsghdr) char control[256];
        msghdr m{};
        m.msg_name = &d.from.addr;
        m.msg_namelen = sizeof d.from.addr;
        m.msg_iov = &iov;
        m.msg_iovlen = 1;
        m.msg_control = control;
        m.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(fd, &m, MSG_TRUNC);
        if (n < 0) return false;  // nothing more now (or an error we can only wait out)
        d.from.len = m.msg_namelen;
        if (static_cast<std::size_t>(n) > maxSize || (m.msg_flags & MSG_TRUNC)) continue;
        unsigned index = 0;
        // musl's CMSG_NXTHDR compares a signed with an unsigned length on
        // 32-bit targets (WebAssembly); the warning is the macro's.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
        for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c)) {
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO)
                index = reinterpret_cast<in_pktinfo*>(CMSG_DATA(c))->ipi_ifindex;
            else if (c->cmsg_level == IPPROTO_IPV6 && c->cmsg_type == IPV6_PKTINFO)
                index = reinterpret_cast<in6_pktinfo*>(CMSG_DATA(c))->ipi6_ifindex;
        }
#pragma GCC diagnostic pop
        d.interfaceName = InterfaceName(index);
        if (!filter_.Allows(d.interfaceName)) continue;
        d.bytes.assign(buf.data(), static_cast<std::size_t>(n));
        return true;
    }
    return false;
}

// Delivers one datagram per call. The IPv6 socket is read only when the IPv4 one had nothing to
// deliver.
bool UdpDiscovery::Receive(Datagram& d, std::size_t maxSize) {
    return ReceiveOn(fd4_, d, maxSize) || ReceiveOn(fd6_, d, maxSize);
}

// This computer's own addresses reach it over the loopback interface
// whatever link they belong to: they are on every link of ours.
bool UdpDiscovery::OnLinkOf(const UdpPeer& peer, const std::string& interfaceName) const {
    if (peer.IsV4()) {
        const in_addr a = reinterpret_cast<const sockaddr_in*>(&peer.addr)->sin_addr;
        return std::any_of(interfaces_.begin(), interfaces_.end(), [&](const Interface& i) {
            if (!i.v4) return false;
            if (a.s_addr == i.addr4.s_addr) return true;
            return i.name == interfaceName && (a.s_addr & i.mask4.s_addr) == (i.addr4.s_addr & i.mask4.s_addr);
        });
    }
    if (peer.addr.ss_family != AF_INET6) return false;
    const auto* a6 = reinterpret_cast<const sockaddr_in6*>(&peer.addr);
    if (IN6_IS_ADDR_LOOPBACK(&a6->sin6_addr)) return true;
    if (!IN6_IS_ADDR_LINKLOCAL(&a6->sin6_addr)) return false;
    const bool ours = std::any_of(interfaces_.begin(), interfaces_.end(), [&](const Interface& i) {
        return !i.v4 && std::memcmp(&i.addr6, &a6->sin6_addr, sizeof i.addr6) == 0;
    });
    return ours || InterfaceName(a6->sin6_scope_id) == interfaceName;
}

}  // namespace vx::net
