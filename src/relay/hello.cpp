/*
 * Parses and writes the text lines that pass between the relay and its clients. TakeLine cuts a
 * line from a receive buffer; ParseHello reads a connection's opening line, ParseRoomMessage a
 * host's state change and ParseReply what the relay answers. The parsers split with Words, check
 * the fields with the small helpers and return nothing at the first mismatch, so a caller never
 * sees a half-filled result. The formatters end their lines with the newline that TakeLine strips,
 * and they do not check their fields.
 */
#include "relay/hello.h"

#include <cinttypes>
#include <cstdio>

#include "relay/code.h"

namespace vx::relay {

namespace {

// Splits at single spaces; `most` words at most, the last one keeping the
// rest of the line (a room's name may hold spaces).
std::vector<std::string_view> Words(std::string_view line, std::size_t most) {
    // The words are views into `line`, so they must not outlive its text. With `most` 3, "a b c d"
    // gives "a", "b" and "c d". Two spaces in a row give an empty word between them, which the
    // callers' counts or field checks then turn down.
    std::vector<std::string_view> w;
    while (!line.empty()) {
        if (w.size() + 1 == most) {
            w.push_back(line);
            break;
        }
        // Without a further space sp is npos, and substr then takes all that is left.
        const std::size_t sp = line.find(' ');
        w.push_back(line.substr(0, sp));
        if (sp == std::string_view::npos) break;
        line.remove_prefix(sp + 1);
        if (line.empty()) w.push_back(line);  // a trailing space leaves an empty word
    }
    return w;
}

// Bytes above 126 fail whether char is signed or not: as negative numbers they fall under the
// lower bound. Tabs, carriage returns and zero bytes fail too. An empty string passes, so callers
// that need text test for that themselves.
bool Printable(std::string_view s, bool spaces) {
    for (char c : s)
        if (c < (spaces ? 32 : 33) || c > 126) return false;
    return true;
}

// A version may not hold spaces, since other words follow it on the line; a name may, because it
// comes last.
bool IsVersion(std::string_view s) { return !s.empty() && s.size() <= kMaxVersion && Printable(s, false); }
bool IsName(std::string_view s) { return !s.empty() && s.size() <= kMaxRoomName && Printable(s, true); }

// Lower case only, the spelling HexSecret writes.
bool IsHex16(std::string_view s) {
    if (s.size() != 16) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::optional<uint32_t> Number(std::string_view s) {
    // One spelling a number: "7", never "007".
    if (s.empty() || s.size() > 9 || (s.size() > 1 && s[0] == '0')) return std::nullopt;
    // Nine digits at most, so the largest value, 999999999, fits 32 bits and the sum cannot
    // overflow.
    uint32_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<uint32_t>(c - '0');
    }
    return v;
}

std::optional<Mode> ParseMode(std::string_view s) {
    if (s == "a") return Mode::A;
    if (s == "c") return Mode::C;
    return std::nullopt;
}

std::optional<RoomState> ParseState(std::string_view s) {
    if (s == "waiting") return RoomState::Waiting;
    if (s == "playing") return RoomState::Playing;
    return std::nullopt;
}

// These words must stay the ones ParseMode, ParseState and ParseCallKind accept, or the two ends
// stop understanding each other.
const char* ModeWord(Mode m) { return m == Mode::A ? "a" : "c"; }
const char* StateWord(RoomState s) { return s == RoomState::Waiting ? "waiting" : "playing"; }
const char* CallWord(CallKind k) {
    switch (k) {
    case CallKind::Battle: return "battle";
    case CallKind::Watch: return "watch";
    case CallKind::Feed: return "feed";
    }
    return "battle";
}

std::optional<CallKind> ParseCallKind(std::string_view s) {
    if (s == "battle") return CallKind::Battle;
    if (s == "watch") return CallKind::Watch;
    if (s == "feed") return CallKind::Feed;
    return std::nullopt;
}

std::optional<std::string> Code(std::string_view s) {
    // On the wire a code is exactly as the relay made it; the forgiving
    // reading is for what a player types into a program.
    if (s.size() != kCodeSymbols) return std::nullopt;
    // Lower case and look-alike letters are refused here, unlike in NormalizeCode.
    for (char c : s)
        if (kCodeAlphabet.find(c) == std::string_view::npos) return std::nullopt;
    return std::string(s);
}

}  // namespace

std::optional<Hello> ParseHello(std::string_view line) {
    // The newline is already off, so a line together with it takes kMaxLine bytes at most.
    if (line.size() >= kMaxLine) return std::nullopt;
    // Six is the word count of HOST, the longest form, whose sixth word is the room name with its
    // spaces. The shorter verbs compare the exact count, so an extra word or a trailing space is
    // refused.
    const auto w = Words(line, 6);
    if (w.size() < 2 || w[0] != kHelloWord) return std::nullopt;
    Hello h;
    const std::string_view verb = w[1];
    if (verb == "LIST" && w.size() == 2) {
        h.kind = Hello::Kind::List;
        return h;
    }
    if (verb == "HOST" && w.size() == 6) {
        h.kind = Hello::Kind::Host;
        if (w[2] != "public" && w[2] != "private") return std::nullopt;
        h.room.isPublic = w[2] == "public";
        const auto mode = ParseMode(w[3]);
        if (!mode || !IsVersion(w[4]) || !IsName(w[5])) return std::nullopt;
        h.room.mode = *mode;
        h.room.version = std::string(w[4]);
        h.room.name = std::string(w[5]);
        return h;
    }
    // The verbs left all carry a room code as their third word, so it is checked once for them. A
    // HOST line with too few words also gets here and ends in a refusal.
    if (w.size() < 3) return std::nullopt;
    const auto code = Code(w[2]);
    if (!code) return std::nullopt;
    h.code = *code;
    if ((verb == "JOIN" || verb == "WATCH") && w.size() == 3) {
        h.kind = verb == "JOIN" ? Hello::Kind::Join : Hello::Kind::Watch;
        return h;
    }
    if (verb == "FEED" && w.size() == 4 && IsHex16(w[3])) {
        h.kind = Hello::Kind::Feed;
        h.secret = std::string(w[3]);
        return h;
    }
    // A call number answers the one a CALL line gave the host; like the secret it must be in its
    // one accepted spelling.
    if (verb == "ANSWER" && w.size() == 5 && IsHex16(w[3])) {
        const auto id = Number(w[4]);
        if (!id) return std::nullopt;
        h.kind = Hello::Kind::Answer;
        h.secret = std::string(w[3]);
        h.call = *id;
        return h;
    }
    return std::nullopt;
}

std::string FormatHello(const Hello& h) {
    std::string s(kHelloWord);
    switch (h.kind) {
    case Hello::Kind::List: return s + " LIST\n";
    case Hello::Kind::Host:
        // The name goes last because it may hold spaces; ParseHello depends on this order.
        return s + " HOST " + (h.room.isPublic ? "public " : "private ") + ModeWord(h.room.mode) + " " +
               h.room.version + " " + h.room.name + "\n";
    case Hello::Kind::Join: return s + " JOIN " + h.code + "\n";
    case Hello::Kind::Watch: return s + " WATCH " + h.code + "\n";
    case Hello::Kind::Feed: return s + " FEED " + h.code + " " + h.secret + "\n";
    case Hello::Kind::Answer: return s + " ANSWER " + h.code + " " + h.secret + " " + std::to_string(h.call) + "\n";
    }
    return s + "\n";
}

std::string HexSecret(uint64_t v) {
    // Sixteen digits and the closing zero. Leading zeros are kept, so 255 becomes
    // "00000000000000ff" and passes IsHex16.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
    return buf;
}

std::string RoomLine(std::string_view code, std::string_view key) {
    return "ROOM " + std::string(code) + " " + std::string(key) + "\n";
}
// An empty token gives the bare word without a trailing space, which ParseReply matches as a whole
// line.
std::string PairedLine(std::string_view feedToken) {
    return feedToken.empty() ? "PAIRED\n" : "PAIRED " + std::string(feedToken) + "\n";
}
std::string CallLine(uint32_t id, CallKind kind) { return "CALL " + std::to_string(id) + " " + CallWord(kind) + "\n"; }
std::string ErrorLine(std::string_view why) { return "ERROR " + std::string(why) + "\n"; }
std::string MovedLine(std::string_view where) { return "MOVED " + std::string(where) + "\n"; }
std::string GameLine(std::string_view code, const RoomInfo& room) {
    return "GAME " + std::string(code) + " " + ModeWord(room.mode) + " " + StateWord(room.state) + " " + room.version +
           " " + room.name + "\n";
}

std::optional<RoomMessage> ParseRoomMessage(std::string_view line) {
    // One word more than the message has, so that "STATE waiting now" splits into three and is
    // refused instead of passing "waiting now" on as the state.
    const auto w = Words(line, 3);
    if (w.size() != 2 || w[0] != "STATE") return std::nullopt;
    const auto state = ParseState(w[1]);
    if (!state) return std::nullopt;
    return RoomMessage{*state};
}

std::string FormatRoomMessage(const RoomMessage& m) { return std::string("STATE ") + StateWord(m.state) + "\n"; }

std::optional<Reply> ParseReply(std::string_view line) {
    // Checked for the whole line at once, so the free text of ERROR and MOVED needs no check of
    // its own beyond not being empty. A line ending in a carriage return fails here.
    if (line.size() >= kMaxLine || !Printable(line, true)) return std::nullopt;
    Reply r;
    if (line == "EXPIRED") {
        r.kind = Reply::Kind::Expired;
        return r;
    }
    if (line == "END") {
        r.kind = Reply::Kind::End;
        return r;
    }
    // The form without a token; r.text stays empty, which tells it from the one below.
    if (line == "PAIRED") {
        r.kind = Reply::Kind::Paired;
        return r;
    }
    const std::size_t sp = line.find(' ');
    if (sp == std::string_view::npos) return std::nullopt;
    const std::string_view verb = line.substr(0, sp), rest = line.substr(sp + 1);
    if (verb == "ERROR" || verb == "MOVED") {
        if (rest.empty()) return std::nullopt;
        r.kind = verb == "ERROR" ? Reply::Kind::Error : Reply::Kind::Moved;
        r.text = std::string(rest);
        return r;
    }
    if (verb == "PAIRED") {
        if (!IsHex16(rest)) return std::nullopt;
        r.kind = Reply::Kind::Paired;
        r.text = std::string(rest);
        return r;
    }
    if (verb == "ROOM") {
        // Asking for three words while wanting two exposes surplus text, as in ParseRoomMessage.
        const auto w = Words(rest, 3);
        if (w.size() != 2 || !Code(w[0]) || !IsHex16(w[1])) return std::nullopt;
        r.kind = Reply::Kind::Room;
        r.code = std::string(w[0]);
        r.key = std::string(w[1]);
        return r;
    }
    if (verb == "CALL") {
        const auto w = Words(rest, 3);
        if (w.size() != 2) return std::nullopt;
        const auto id = Number(w[0]);
        const auto kind = ParseCallKind(w[1]);
        if (!id || !kind) return std::nullopt;
        r.kind = Reply::Kind::Call;
        r.call = *id;
        r.callKind = *kind;
        return r;
    }
    if (verb == "GAME") {
        // Here the limit equals the count: the fifth word is the room name and keeps its spaces.
        const auto w = Words(rest, 5);
        if (w.size() != 5 || !Code(w[0])) return std::nullopt;
        const auto mode = ParseMode(w[1]);
        const auto state = ParseState(w[2]);
        if (!mode || !state || !IsVersion(w[3]) || !IsName(w[4])) return std::nullopt;
        r.kind = Reply::Kind::Game;
        r.code = std::string(w[0]);
        // The line has no field for this, so it is set by hand: the rooms listed are public ones.
        r.room.isPublic = true;
        r.room.mode = *mode;
        r.room.state = *state;
        r.room.version = std::string(w[3]);
        r.room.name = std::string(w[4]);
        return r;
    }
    return std::nullopt;
}

std::optional<std::string> TakeLine(std::string& buffer) {
    // Without a newline the buffer stays untouched, so the next bytes can complete the line;
    // bounding its growth is left to the caller. An empty line comes back as an empty string, not
    // as nothing. From "STATE playing\nSTA" it returns "STATE playing" and leaves "STA".
    const std::size_t nl = buffer.find('\n');
    if (nl == std::string::npos) return std::nullopt;
    std::string line = buffer.substr(0, nl);
    buffer.erase(0, nl + 1);
    return line;
}

}  // namespace vx::relay
