// The packets by which copies of the game find each other on a local
// network: a query ("who is there?") and a game's announcement of itself,
// sent as the answer to a query and every second or two without one. The
// layout is in PROTOCOL.md; every reader here refuses what it does not
// fully understand, since anybody on the network can send us anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vx::discovery {

inline constexpr uint8_t kVersion = 1;
// Larger datagrams are not ours and are never looked at.
inline constexpr std::size_t kMaxPacket = 128;
inline constexpr std::size_t kMaxNameLength = 63;
inline constexpr std::size_t kMaxVersionLength = 15;

enum class GameState : uint8_t { Waiting = 1, Playing = 2, Watchable = 3 };

struct Announcement {
    uint32_t instance = 0;   // tells one running copy from another, whatever its addresses
    std::string computerName;
    int position = 47;       // the launcher's port position, 1..99
    int tcpPort = 0;         // where that position is on the announcing side
    int mode = 0;            // 0 A, 1 B, 2 C
    GameState state = GameState::Waiting;
    std::string programVersion;

    bool operator==(const Announcement&) const = default;
};

// A name as it may be shown or sent: cut to `max` bytes, every byte outside
// printable ASCII made '?'. The watch stream holds its names to it as well.
std::string PrintableText(std::string_view text, std::size_t max = kMaxNameLength);

std::string EncodeQuery();
bool IsQuery(std::string_view packet);

// Names longer than the packet allows are cut and bytes outside printable
// ASCII become '?', so what is sent always reads back.
std::string EncodeAnnouncement(const Announcement& a);
std::optional<Announcement> DecodeAnnouncement(std::string_view packet);

const char* StateName(GameState s);  // "waiting", "playing", "watchable"
const char* ModeName(int mode);      // "A", "B", "C"

// Answers to queries: a few a second per sending address, and not many more
// in all, so that nobody can make us send much by sending little.
class AnswerLimit {
public:
    static constexpr int kPerSender = 4;      // in any second
    static constexpr int kInAll = 32;         // in any second
    static constexpr std::size_t kSenders = 256;

    // True when an answer to `sender` may go out at time `now` (seconds), and counts it.
    bool Allow(const std::string& sender, double now);

private:
    struct Window {
        double start = 0;
        int count = 0;
    };
    static bool Take(Window& w, double now, int limit);

    std::unordered_map<std::string, Window> senders_;
    std::deque<std::string> order_;  // senders by first sight, to forget the oldest
    Window all_;
};

}  // namespace vx::discovery
