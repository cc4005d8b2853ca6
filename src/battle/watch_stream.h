// The records of a watch stream: what a host sends its watchers and what a
// joiner sends the host, each a side byte, a kind byte, a 4-byte length (low
// byte first) and that many bytes. PROTOCOL.md describes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx::watch {

enum class Side : uint8_t { Host = 0, Joiner = 1 };

enum class Kind : uint8_t {
    Name = 'N',     // the side's name (its computer's name)
    Head = 'G',     // a game begins: the replay file's head (magic, version, start)
    Events = 'E',   // u count, then that many events as the file has them
    Ticks = 'T',    // u ticks played so far (every ten ticks): a watcher may play up to here
    Finish = 'F',   // the game ended: the replay file's end part
    Abandon = 'A',  // the game's set-up failed: forget it
    Over = 'Q',     // the battle is over (host only, empty)
};

inline constexpr std::size_t kRecordHeader = 6;
// Larger than any record the game makes (a head is a few kilobytes, one
// tick's events at most one exchange's 64 KiB of text).
inline constexpr std::size_t kMaxRecordPayload = 256 * 1024;

struct Record {
    Side side = Side::Host;
    Kind kind = Kind::Name;
    std::string payload;
};

std::string Encode(Side side, Kind kind, std::string_view payload);
std::string Encode(const Record& r);

// Cuts a byte stream into records; once it has seen something that is not
// a record it stays failed.
class RecordReader {
public:
    // Appends the bytes; returns the records now complete (false: rubbish).
    bool Feed(std::string_view bytes, std::vector<Record>& out);
    bool Failed() const { return failed_; }
    std::size_t Buffered() const { return buf_.size(); }

private:
    std::string buf_;
    bool failed_ = false;
};

}  // namespace vx::watch
