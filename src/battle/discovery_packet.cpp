/*
 * Turns discovery queries and announcements into bytes and back, and decides whether one more
 * answer may go out. The encoder and the decoder share the header constants and length limits but
 * each spells out the field order, so a layout change must be made in both. Only AnswerLimit keeps
 * state between calls.
 */
#include "battle/discovery_packet.h"

namespace vx::discovery {
namespace {

constexpr char kMagic[3] = {'V', 'X', 'D'};
constexpr char kQuery = 'Q';
constexpr char kGame = 'G';
constexpr std::size_t kHeader = 5;          // magic, version, kind
constexpr std::size_t kQuerySize = kHeader;
// Adds up to 14 bytes. With the longest texts and their length bytes a packet is 14 + 1 + 63 + 1 +
// 15 = 94 bytes, within kMaxPacket.
constexpr std::size_t kGameFixed = kHeader + 4 + 1 + 2 + 1 + 1;  // up to the name's length

bool Header(std::string_view p, char kind) {
    return p.size() >= kHeader && p.size() <= kMaxPacket && p.substr(0, 3) == std::string_view(kMagic, 3) &&
           static_cast<uint8_t>(p[3]) == kVersion && p[4] == kind;
}

std::string PutHeader(char kind) { return std::string(kMagic, 3) + char(kVersion) + kind; }

// Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
// unsigned they fail the second.
bool Printable(char c) { return c >= 0x20 && c <= 0x7e; }

}  // namespace

std::string PrintableText(std::string_view text, std::size_t max) {
    std::string t(text.substr(0, max));
    for (char& c : t)
        if (!Printable(c)) c = '?';
    return t;
}

namespace {

void PutText(std::string& out, const std::string& text, std::size_t max) {
    const std::string t = PrintableText(text, max);
    out += char(t.size());
    out += t;
}

// A length byte and that many printable bytes, 1..max of them.
bool GetText(std::string_view p, std::size_t& at, std::size_t max, std::string& text) {
    if (at >= p.size()) return false;
    const std::size_t n = static_cast<uint8_t>(p[at++]);
    // `at` is at most the size here, so the subtraction cannot wrap. An empty text is refused,
    // which is why the encoder writes "?" for one.
    if (n == 0 || n > max || p.size() - at < n) return false;
    text.assign(p.substr(at, n));
    at += n;
    for (char c : text)
        if (!Printable(c)) return false;
    return true;
}

unsigned Byte(std::string_view p, std::size_t i) { return static_cast<uint8_t>(p[i]); }

}  // namespace

std::string EncodeQuery() { return PutHeader(kQuery); }

bool IsQuery(std::string_view packet) { return packet.size() == kQuerySize && Header(packet, kQuery); }

std::string EncodeAnnouncement(const Announcement& a) {
    std::string out = PutHeader(kGame);
    for (int shift = 24; shift >= 0; shift -= 8) out += char((a.instance >> shift) & 0xff);
    out += char(a.position);
    out += char((a.tcpPort >> 8) & 0xff);
    out += char(a.tcpPort & 0xff);
    out += char(a.mode);
    out += char(a.state);
    PutText(out, a.computerName.empty() ? "?" : a.computerName, kMaxNameLength);
    PutText(out, a.programVersion.empty() ? "?" : a.programVersion, kMaxVersionLength);
    return out;
}

std::optional<Announcement> DecodeAnnouncement(std::string_view p) {
    if (!Header(p, kGame) || p.size() < kGameFixed) return std::nullopt;
    Announcement a;
    std::size_t at = kHeader;
    a.instance = Byte(p, at) << 24 | Byte(p, at + 1) << 16 | Byte(p, at + 2) << 8 | Byte(p, at + 3);
    at += 4;
    a.position = static_cast<int>(Byte(p, at++));
    // High byte first: 183 and 152 give 183 * 256 + 152 = 47000.
    a.tcpPort = static_cast<int>(Byte(p, at) << 8 | Byte(p, at + 1));
    at += 2;
    a.mode = static_cast<int>(Byte(p, at++));
    // Held as a plain number until its range is checked, so no value outside the enum is cast to
    // GameState.
    const unsigned state = Byte(p, at++);
    if (a.position < 1 || a.position > 99 || a.tcpPort == 0 || a.mode > 2) return std::nullopt;
    if (state < 1 || state > 3) return std::nullopt;
    a.state = static_cast<GameState>(state);
    if (!GetText(p, at, kMaxNameLength, a.computerName)) return std::nullopt;
    if (!GetText(p, at, kMaxVersionLength, a.programVersion)) return std::nullopt;
    if (at != p.size()) return std::nullopt;  // nothing may trail
    return a;
}

const char* StateName(GameState s) {
    switch (s) {
    case GameState::Waiting: return "waiting";
    case GameState::Playing: return "playing";
    case GameState::Watchable: return "watchable";
    }
    return "?";
}

const char* ModeName(int mode) {
    static constexpr const char* kNames[3] = {"A", "B", "C"};
    return mode >= 0 && mode <= 2 ? kNames[mode] : "?";
}

bool AnswerLimit::Take(Window& w, double now, int limit) {
    // A window starts at the call that finds the old one over. With a limit of 4, one begun at
    // 10.0 refuses a fifth call at 10.9, and a call at 11.0 begins the next. A clock that goes
    // back also begins a new one.
    if (now - w.start >= 1.0 || now < w.start) w = Window{now, 0};
    if (w.count >= limit) return false;
    ++w.count;
    return true;
}

bool AnswerLimit::Allow(const std::string& sender, double now) {
    auto it = senders_.find(sender);
    if (it == senders_.end()) {
        // A crowd of senders (or one that forges its address) cannot grow
        // the table: the one seen first makes room.
        if (senders_.size() >= kSenders) {
            senders_.erase(order_.front());
            order_.pop_front();
        }
        // senders_ and order_ must hold the same names, each once, since making room erases
        // whichever name stands at the front of order_.
        it = senders_.emplace(sender, Window{now, 0}).first;
        order_.push_back(sender);
    }
    // The shared window is tested before the sender's is touched, so a refusal here uses up none
    // of the sender's own allowance.
    if (all_.count >= kInAll && now - all_.start < 1.0 && now >= all_.start) return false;
    if (!Take(it->second, now, kPerSender)) return false;
    return Take(all_, now, kInAll);
}

}  // namespace vx::discovery
