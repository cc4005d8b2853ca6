/*
 * Writes RESP commands and reads replies out of a buffer that may hold only part of one. Value
 * parses recursively from the front, and TakeReply removes the bytes only when a whole reply was
 * read. An incomplete reply is therefore parsed again from its first byte once more has arrived.
 */
#include "relay/resp.h"

namespace vx::relay {

namespace {

// Replies deeper or longer than a directory ever gets are taken as a fault.
constexpr int kMaxDepth = 4;
constexpr int64_t kMaxItems = 100000;
constexpr int64_t kMaxBulk = 1 << 20;

// An empty result means two things: with bad unset more bytes are needed, with bad set the stream
// cannot be read on.
struct Reader {
    const std::string& s;
    std::size_t at = 0;
    bool bad = false;

    // One CRLF-ended line from `at`; nothing when incomplete.
    std::optional<std::string> Line() {
        const std::size_t end = s.find("\r\n", at);
        if (end == std::string::npos) {
            if (s.size() - at > 64 * 1024) bad = true;
            return std::nullopt;
        }
        std::string l = s.substr(at, end - at);
        at = end + 2;
        return l;
    }

    std::optional<int64_t> Number(const std::string& t) {
        // Eighteen digits at most stay below 10^18, which int64_t holds, so the sum cannot
        // overflow.
        if (t.empty() || t.size() > 18) return std::nullopt;
        std::size_t i = t[0] == '-' ? 1 : 0;
        if (i == t.size()) return std::nullopt;
        int64_t v = 0;
        for (; i < t.size(); ++i) {
            if (t[i] < '0' || t[i] > '9') return std::nullopt;
            v = v * 10 + (t[i] - '0');
        }
        return t[0] == '-' ? -v : v;
    }

    std::optional<RespValue> Value(int depth) {
        if (at >= s.size()) return std::nullopt;
        const char type = s[at++];
        auto line = Line();
        if (!line) return std::nullopt;
        RespValue v;
        switch (type) {
        case '+': v.kind = RespValue::Kind::Simple; v.text = *line; return v;
        case '-': v.kind = RespValue::Kind::Error; v.text = *line; return v;
        case ':': {
            const auto n = Number(*line);
            if (!n) break;
            v.kind = RespValue::Kind::Integer;
            v.integer = *n;
            return v;
        }
        case '$': {
            const auto n = Number(*line);
            if (!n || *n < -1 || *n > kMaxBulk) break;
            if (*n == -1) return v;  // nil
            // The two extra bytes are the closing CRLF: "$5" needs 7 bytes after its line, 5 of
            // text and 2 of ending.
            if (s.size() - at < static_cast<std::size_t>(*n) + 2) return std::nullopt;
            if (s.compare(at + static_cast<std::size_t>(*n), 2, "\r\n") != 0) break;
            v.kind = RespValue::Kind::Bulk;
            v.text = s.substr(at, static_cast<std::size_t>(*n));
            at += static_cast<std::size_t>(*n) + 2;
            return v;
        }
        case '*': {
            const auto n = Number(*line);
            // The outermost array has depth 0, so four arrays may nest and a fifth is a fault.
            if (!n || *n < -1 || *n > kMaxItems || depth >= kMaxDepth) break;
            if (*n == -1) return v;
            v.kind = RespValue::Kind::Array;
            for (int64_t i = 0; i < *n; ++i) {
                auto item = Value(depth + 1);
                if (!item) return std::nullopt;
                v.items.push_back(std::move(*item));
            }
            return v;
        }
        default: break;
        }
        // Reached only by the breaks above, that is, by malformed input and not by a short buffer.
        bad = true;
        return std::nullopt;
    }
};

}  // namespace

std::string RespCommand(const std::vector<std::string>& args) {
    std::string out = "*" + std::to_string(args.size()) + "\r\n";
    // Lengths count bytes, so an argument may itself hold spaces or line ends. {"GET", "a"} gives
    // *2, $3, GET, $1, a, each ended by CRLF.
    for (const std::string& a : args) out += "$" + std::to_string(a.size()) + "\r\n" + a + "\r\n";
    return out;
}

std::optional<RespValue> TakeReply(std::string& buffer, bool& bad) {
    Reader r{buffer};
    auto v = r.Value(0);
    bad = r.bad;
    if (!v || bad) return std::nullopt;
    buffer.erase(0, r.at);
    return v;
}

}  // namespace vx::relay
