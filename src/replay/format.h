// A recorded game: how it started, what the rules read at every tick, and
// how it ended. The byte layout is described in REPLAY.md; Encode and Decode
// are its only writer and reader.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_state.h"
#include "core/input_state.h"
#include "replay/limits.h"
#include "replay/start_fields.h"

namespace vx::replay {

inline constexpr char kMagic[] = "VXREPLAY";  // the first 8 bytes of every file
// The version files are written in. Raised whenever the layout changes (the
// start's rows say since when they are in the file), and whenever the rules
// change what a recorded game plays out to. Every version from the first on
// is read; a newer one is refused.
inline constexpr uint32_t kFormatVersion = 1;
inline constexpr uint32_t kFirstFormatVersion = 1;

// The magic and the version, the most a reader needs to see first.
inline constexpr size_t kHeaderBytes = 8 + 10;

// One change of what the rules read, at a tick counted from the game's
// start (tick 0 is the tick that set the game up).
struct Event {
    enum Kind : uint8_t {
        Key = 1,        // a: scan code; b: 1 down, 0 up
        PadCount = 2,   // a: joysticks attached (0..3)
        PadButton = 3,  // a: joystick 0..2; b: button * 2 + down
        PadAxis = 4,    // a: joystick * 2 + axis (0 X, 1 Y); b: the axis value
        Received = 5,   // text: what one exchange received
        Check = 6,      // a: Score; b: Lines, after this tick
    };
    int64_t Tick = 0;
    Kind What = Key;
    int64_t A = 0, B = 0;
    std::string Text;
};

struct End {
    int64_t Ticks = 0;          // game ticks played after tick 0
    uint8_t LeftGame = 1;       // 1: the game left its screen; 0: cut (program ended)
    std::string NextScreen;     // where the game went
    int32_t Score = 0, Lines = 0, Level = 0;
    std::array<int32_t, 8> ClearCounts{};
};

struct Replay {
    uint32_t FormatVersion = kFormatVersion;  // of the file it was read from; written always as the present one
    Start start;
    std::vector<Event> events;  // in tick order
    End end;
};

std::string Encode(const Replay& r);

// The file's parts one at a time, for a game sent while it is played: the
// head (magic, version, start), events as the file has them (each tick
// counted from the event before, `previousTick` for the first), the end,
// and the file made whole from them. Joined, they are Encode's bytes.
std::string EncodeHead(const Start& s);
std::string EncodeEvents(const Event* events, size_t count, int64_t previousTick);
std::string EncodeEnd(const End& e);
std::string JoinParts(std::string_view head, uint64_t eventCount, std::string_view events, std::string_view end);

// The parts of a game sent while it is played, read one at a time so that
// a follower's work per part does not grow with the game: the head (magic,
// version, start), and a run of `count` events whose first tick counts from
// `previousTick` (appended to `out`). On failure `error` says why.
bool DecodeHead(std::string_view head, Start& s, std::string& error);
bool DecodeEvents(std::string_view bytes, uint64_t count, int64_t previousTick, std::vector<Event>& out,
                  std::string& error);

// The first bytes of a file (up to kHeaderBytes of them): "" when they start
// a replay of a version this program reads, else why not (as Decode says
// it). A prefix too short to tell passes.
std::string HeaderError(std::string_view first);

// Reads a whole file. On failure `error` says why in one line: not a replay,
// a format version this program does not know, cut short, or corrupt.
// `checkSum` false skips the checksum (the fuzzer's way past it).
bool Decode(std::string_view bytes, Replay& r, std::string& error, bool checkSum = true);

}  // namespace vx::replay
