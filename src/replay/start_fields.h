// The start of a recorded game, listed once: every field of Start, in the
// order of the file, with where it lives in the game's state, how it is
// written, what a reader accepts, and since which format version files
// have it. Start itself is declared from this list, and taking the start
// from the state, putting it back, writing it and reading it all walk it,
// so a field added here is recorded, restored and kept in the file alike,
// and nothing else has to learn of it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "core/game_state.h"
#include "core/input_state.h"
#include "core/names.h"
#include "replay/limits.h"

namespace vx::replay {

namespace start_fields {

// How a field is written (see REPLAY.md for the number forms).
struct Signed {  // s, within lo..hi
    int64_t lo, hi;
};
struct Unsigned {  // u, at most max
    uint64_t max;
};
struct Byte {  // one byte, within lo..hi
    uint8_t lo, hi;
};
struct Text {  // text of at most max bytes
    size_t max;
};
struct ClearKindName {};  // text naming one of the clear kinds
struct FieldRuns {};      // the field as runs of equal cells
struct Bindings {};       // the eight bound codes, each a u up to 0xFFFF
template <typename Codec>
struct Each {  // the elements first..last of an array, each as Codec
    int first, last;
    Codec codec;
};

// Battle fields are in the file, and put back, only when the game was a battle.
enum class Part { Always, Battle };

// Far beyond what a game reaches, and small enough that no sum the rules or
// the drawing make of them can overflow.
inline constexpr int64_t kMaxLevel = 999;
inline constexpr int64_t kMaxCounter = 100000;

// Array types of the list (a type with a comma cannot stand in a row).
using Pair = std::array<int32_t, 2>;
using Sequence = std::array<int8_t, 1001>;  // 1..1000
using Queue = std::array<std::string, 21>;  // 1..20

}  // namespace start_fields

// The list. Each row is one of
//   OWN(part, since, type, name, default, codec): set from outside the state
//     (the program's version, the generators, the set drawn);
//   KEPT(part, since, type, name, place, default, codec): the state's
//     `place` (of that type: the recorder checks it), taken when the game
//     is announced and put back when it is replayed.
// `since` is the first format version whose files hold the field: a file of
// an older version leaves it at `default`, which must then be what the
// games of that version played with. A field is never taken out of the
// middle of the list (older files still have it there); one the game no
// longer reads becomes an OWN row nobody reads.
#define VX_START_FIELDS(OWN, KEPT)                                                                       \
    OWN(Always, 1, std::string, ProgramVersion, {}, (Text{kMaxName}))                                   \
    OWN(Always, 1, uint64_t, RngState, 1, (Unsigned{UINT64_MAX}))                                       \
    OWN(Always, 1, uint64_t, ShakeState, 1, (Unsigned{UINT64_MAX}))                                     \
    OWN(Always, 1, int32_t, GfxSet, 1, (Signed{1, 999}))                                                \
    OWN(Always, 1, std::string, GfxSetName, {}, (Text{kMaxName}))                                       \
    KEPT(Always, 1, uint8_t, Mode, game.Mode, 0, (Signed{0, 2}))                                        \
    KEPT(Always, 1, int32_t, StartLevel, game.StartLevel, 0, (Signed{0, 9}))                            \
    KEPT(Always, 1, int32_t, Level, game.Level, 0, (Signed{0, kMaxLevel}))                              \
    KEPT(Always, 1, int32_t, High, game.High, 0, (Signed{0, 5}))                                        \
    KEPT(Always, 1, uint8_t, Fading, game.Fading, 1, (Signed{0, 1}))                                    \
    KEPT(Always, 1, uint8_t, Borderline, game.Borderline, 1, (Signed{0, 1}))                            \
    KEPT(Always, 1, int32_t, MusicChoice, game.MusicChoice, 0, (Signed{0, 4}))                          \
    KEPT(Always, 1, int32_t, GfxSetChoice, game.GfxSetChoice, 0, (Signed{0, 999}))                      \
    KEPT(Always, 1, uint8_t, BattleActive, frame.BattleActive, 0, (Signed{0, 1}))                       \
    KEPT(Always, 1, uint8_t, IsHost, frame.IsHost, 1, (Signed{0, 1}))                                   \
    KEPT(Always, 1, int32_t, TickCount, frame.TickCount, 0, (Signed{0, 50}))                            \
    KEPT(Always, 1, KeyBindings, Keys, input.Keys, {}, (Bindings{}))                                    \
    KEPT(Always, 1, uint16_t, EscapeCode, input.EscapeCode, 1, (Unsigned{0xFFFF}))                      \
    KEPT(Always, 1, FieldArray, Field, game.Field, {}, (FieldRuns{}))                                   \
    KEPT(Always, 1, int32_t, SoftDropCount, game.SoftDropCount, 0, (Signed{0, kMaxTicks}))              \
    KEPT(Always, 1, Clear, ClearKind, game.ClearKind, clear::Single, (ClearKindName{}))                 \
    KEPT(Always, 1, int32_t, BannerTimer, game.BannerTimer, 0, (Signed{-kMaxCounter, kMaxCounter}))     \
    KEPT(Always, 1, int32_t, PreviewFade, game.PreviewFade, 0, (Signed{-kMaxCounter, kMaxCounter}))     \
    KEPT(Always, 1, int32_t, DecorFadeA, game.DecorFadeA, -250, (Signed{-kMaxCounter, kMaxCounter}))    \
    KEPT(Always, 1, int32_t, DecorFadeB, game.DecorFadeB, 0, (Signed{-kMaxCounter, kMaxCounter}))       \
    KEPT(Always, 1, Pair, DecorPosA, game.DecorPosA, {}, (Each<Signed>{0, 1, {-kMaxCounter, kMaxCounter}})) \
    KEPT(Always, 1, Pair, DecorPosB, game.DecorPosB, {}, (Each<Signed>{0, 1, {-kMaxCounter, kMaxCounter}})) \
    KEPT(Always, 1, int32_t, DimAmount, game.DimAmount, 100, (Signed{-kMaxCounter, kMaxCounter}))       \
    KEPT(Always, 1, uint8_t, DimFalling, game.DimFalling, 1, (Signed{0, 1}))                            \
    KEPT(Battle, 1, Sequence, PieceSequence, battle.PieceSequence, {}, (Each<Byte>{1, 1000, {1, 7}}))   \
    KEPT(Battle, 1, int32_t, SequenceIndex, battle.SequenceIndex, 1, (Signed{1, 1000}))                 \
    KEPT(Battle, 1, Queue, MessageQueue, battle.MessageQueue, {}, (Each<Text>{1, 20, {kMaxReceived}}))  \
    KEPT(Battle, 1, std::string, CurrentMessage, battle.CurrentMessage, "none", (Text{kMaxReceived}))   \
    KEPT(Battle, 1, std::string, OutSlot, battle.OutSlot, {}, (Text{kMaxReceived}))                     \
    KEPT(Battle, 1, std::string, PendingChat, battle.PendingChat, {}, (Text{kMaxReceived}))             \
    KEPT(Battle, 1, int32_t, OppHeightTop, battle.OppHeightTop, 0, (Signed{0, 30}))                     \
    KEPT(Battle, 1, int32_t, OppHeightBottom, battle.OppHeightBottom, 0, (Signed{0, 30}))               \
    KEPT(Battle, 1, int32_t, OppHeightLeft, battle.OppHeightLeft, 0, (Signed{0, 30}))                   \
    KEPT(Battle, 1, int32_t, OppHeightRight, battle.OppHeightRight, 0, (Signed{0, 30}))                 \
    KEPT(Battle, 1, uint8_t, Wins, battle.Wins, 0, (Signed{0, 255}))                                    \
    KEPT(Battle, 1, uint8_t, Losses, battle.Losses, 0, (Signed{0, 255}))

// Everything a game reads at its start that Initgame does not set itself:
// the generators, the options, the bindings and what the previous game left
// behind (the field's corners and tiles, counters the rules carry on).
struct Start {
    using Pair = start_fields::Pair;
    using Sequence = start_fields::Sequence;
    using Queue = start_fields::Queue;
#define VX_OWN(part, since, type, name, dflt, codec) type name = dflt;
#define VX_KEPT(part, since, type, name, place, dflt, codec) type name = dflt;
    VX_START_FIELDS(VX_OWN, VX_KEPT)
#undef VX_OWN
#undef VX_KEPT
};

namespace start_fields {

// An OWN field's place: CaptureStart's arguments fill it, ApplyStart leaves it alone.
struct NotInState {};

struct Row {
    Part part;
    uint32_t since;
    const char* name;
};

// Calls v(row, field of Start, field of State, codec) for every field in
// file order. The two fields are given as accessors of a Start and of a
// State (const or not).
template <typename Visit>
void ForEach(Visit&& v) {
#define VX_OWN(part, since, type, name, dflt, codec) \
    v(Row{Part::part, since, #name}, [](auto& s) -> decltype(auto) { return (s.name); }, NotInState{}, codec);
#define VX_KEPT(part, since, type, name, place, dflt, codec)                                             \
    v(Row{Part::part, since, #name}, [](auto& s) -> decltype(auto) { return (s.name); },                 \
      [](auto& st) -> decltype(auto) { return (st.place); }, codec);
    VX_START_FIELDS(VX_OWN, VX_KEPT)
#undef VX_OWN
#undef VX_KEPT
}

}  // namespace start_fields

}  // namespace vx::replay
