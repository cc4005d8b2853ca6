// The relay's own lines: a client's hello, the relay's answers and the host's
// room messages. Each is printable ASCII ended by a line feed, at most
// kMaxLine bytes with it; after a PAIRED line the connection carries the
// battle's (or the watch stream's) bytes untouched. PROTOCOL.md lists them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::relay {

inline constexpr std::size_t kMaxLine = 200;
inline constexpr std::string_view kHelloWord = "VENDRIX-RELAY-01";
inline constexpr std::size_t kMaxRoomName = 63;
inline constexpr std::size_t kMaxVersion = 15;

enum class Mode : uint8_t { A, C };
enum class RoomState : uint8_t { Waiting, Playing };

// What a host tells about its room (what the public list shows).
struct RoomInfo {
    bool isPublic = false;
    Mode mode = Mode::A;
    RoomState state = RoomState::Waiting;
    std::string version;
    std::string name;
};

// What a caller wants in a room (CALL lines name it to the host).
enum class CallKind : uint8_t { Battle, Watch, Feed };

struct Hello {
    enum class Kind : uint8_t { Host, Join, Watch, Feed, Answer, List } kind = Kind::List;
    RoomInfo room;       // Host
    std::string code;    // Join, Watch, Feed, Answer (normalised)
    std::string secret;  // Feed: the joiner's feed token; Answer: the room key
    uint32_t call = 0;   // Answer
};

// One hello line without its line feed; nothing when it is not one.
std::optional<Hello> ParseHello(std::string_view line);
std::string FormatHello(const Hello& h);

// A secret as the wire has it: 16 lower-case hex digits.
std::string HexSecret(uint64_t v);

// The relay's lines.
std::string RoomLine(std::string_view code, std::string_view key);
std::string PairedLine(std::string_view feedToken = {});
std::string CallLine(uint32_t id, CallKind kind);
std::string ErrorLine(std::string_view why);
std::string MovedLine(std::string_view where);
std::string GameLine(std::string_view code, const RoomInfo& room);
inline constexpr std::string_view kExpiredLine = "EXPIRED\n";
inline constexpr std::string_view kEndLine = "END\n";

// What the host may say on its room connection once it has the room.
struct RoomMessage {
    RoomState state = RoomState::Waiting;
};
std::optional<RoomMessage> ParseRoomMessage(std::string_view line);
std::string FormatRoomMessage(const RoomMessage& m);

// A line from the relay, as a client reads it.
struct Reply {
    enum class Kind : uint8_t { Room, Paired, Call, Error, Moved, Game, Expired, End } kind = Kind::Error;
    std::string code, key;  // Room, Game
    std::string text;       // Paired: the feed token (may be empty); Error: why; Moved: where
    uint32_t call = 0;      // Call
    CallKind callKind = CallKind::Battle;
    RoomInfo room;          // Game
};
std::optional<Reply> ParseReply(std::string_view line);

// Splits off one line (without its line feed) from the front of `buffer`;
// nothing while no line feed has arrived.
std::optional<std::string> TakeLine(std::string& buffer);

}  // namespace vx::relay
