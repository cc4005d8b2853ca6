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

namespace vx::replay {

inline constexpr char kMagic[] = "VXREPLAY";  // the first 8 bytes of every file
// Raised whenever the rules change what a recorded game plays out to, and
// whenever the layout changes: a file of another version is refused.
inline constexpr uint32_t kFormatVersion = 1;

// Limits that keep a damaged or hostile file from asking for absurd work.
inline constexpr int64_t kMaxTicks = 50 * 60 * 60 * 6;  // six hours of play
inline constexpr size_t kMaxReceived = 64 * 1024;       // one exchange's text
inline constexpr size_t kMaxName = 255;
// No replay is larger: six hours of play at a key change every tick take a
// few megabytes, and a recording stops before its events pass this (so a
// reader never has to hold more).
inline constexpr size_t kMaxFileBytes = 64u << 20;
// The magic and the version, the most a reader needs to see first.
inline constexpr size_t kHeaderBytes = 8 + 10;

// Everything a game reads at its start that Initgame does not set itself:
// the generators, the options, the bindings and what the previous game left
// behind (the field's corners and tiles, counters the rules carry on).
struct Start {
    std::string ProgramVersion;
    uint64_t RngState = 1;     // the rules' generator just before the set-up
    uint64_t ShakeState = 1;   // the screen shake's own generator
    int32_t GfxSet = 1;        // the set the game loaded (its number, and its name)
    std::string GfxSetName;

    uint8_t Mode = 0;
    int32_t StartLevel = 0, Level = 0, High = 0;
    uint8_t Fading = 1, Borderline = 1;
    int32_t MusicChoice = 0, GfxSetChoice = 0;
    uint8_t BattleActive = 0, IsHost = 1;
    int32_t TickCount = 0;
    std::array<uint16_t, kBindingCount> Keys{};
    uint16_t EscapeCode = 1;

    FieldArray Field{};
    int32_t SoftDropCount = 0;
    Clear ClearKind = clear::Single;
    int32_t BannerTimer = 0, PreviewFade = 0;
    int32_t DecorFadeA = -250, DecorFadeB = 0;
    std::array<int32_t, 2> DecorPosA{}, DecorPosB{};
    int32_t DimAmount = 100;
    uint8_t DimFalling = 1;

    // A battle: the shared sequence and what was waiting in the message slots.
    std::array<int8_t, 1001> PieceSequence{};
    int32_t SequenceIndex = 1;
    std::array<std::string, 21> MessageQueue{};
    std::string CurrentMessage = "none", OutSlot, PendingChat;
    std::array<int32_t, 4> OppHeights{};
    uint8_t Wins = 0, Losses = 0;
};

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
// a replay of this program's version, else why not (as Decode says it). A
// prefix too short to tell passes.
std::string HeaderError(std::string_view first);

// Reads a whole file. On failure `error` says why in one line: not a replay,
// another format version (older or newer), cut short, or corrupt.
// `checkSum` false skips the checksum (the fuzzer's way past it).
bool Decode(std::string_view bytes, Replay& r, std::string& error, bool checkSum = true);

}  // namespace vx::replay
