// The start of a recorded game, listed once: for every field of Start, in
// the order of the file, where it lives in the game's state, how it is
// written and what a reader accepts. Taking the start from the state,
// putting it back, writing it and reading it all walk this one list, so a
// field added here is recorded, restored and kept in the file alike.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/state.h"
#include "replay/format.h"

namespace vx::replay::start_fields {

// A field set from outside the state (the version, the generators, the set
// drawn): CaptureStart's arguments fill it, ApplyStart leaves it alone.
struct NotInState {};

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

// Calls v(part, field of Start, field of State, codec) for every field in
// file order. The two fields are given as accessors of a Start and of a
// State (const or not).
template <typename Visit>
void ForEach(Visit&& v) {
#define VX_AT(member) [](auto& x) -> decltype(auto) { return (x.member); }
    constexpr NotInState none{};
    constexpr Part all = Part::Always, battle = Part::Battle;
    v(all, VX_AT(ProgramVersion), none, Text{kMaxName});
    v(all, VX_AT(RngState), none, Unsigned{UINT64_MAX});
    v(all, VX_AT(ShakeState), none, Unsigned{UINT64_MAX});
    v(all, VX_AT(GfxSet), none, Signed{1, 999});
    v(all, VX_AT(GfxSetName), none, Text{kMaxName});
    v(all, VX_AT(Mode), VX_AT(game.Mode), Signed{0, 2});
    v(all, VX_AT(StartLevel), VX_AT(game.StartLevel), Signed{0, 9});
    v(all, VX_AT(Level), VX_AT(game.Level), Signed{0, kMaxLevel});
    v(all, VX_AT(High), VX_AT(game.High), Signed{0, 5});
    v(all, VX_AT(Fading), VX_AT(game.Fading), Signed{0, 1});
    v(all, VX_AT(Borderline), VX_AT(game.Borderline), Signed{0, 1});
    v(all, VX_AT(MusicChoice), VX_AT(game.MusicChoice), Signed{0, 4});
    v(all, VX_AT(GfxSetChoice), VX_AT(game.GfxSetChoice), Signed{0, 999});
    v(all, VX_AT(BattleActive), VX_AT(frame.BattleActive), Signed{0, 1});
    v(all, VX_AT(IsHost), VX_AT(frame.IsHost), Signed{0, 1});
    v(all, VX_AT(TickCount), VX_AT(frame.TickCount), Signed{0, 50});
    for (int i = 0; i < kBindingCount; ++i)
        v(all, [i](auto& s) -> decltype(auto) { return (s.Keys[i]); },
          [i](auto& st) -> decltype(auto) { return st.input.Keys.at(i); }, Unsigned{0xFFFF});
    v(all, VX_AT(EscapeCode), VX_AT(input.EscapeCode), Unsigned{0xFFFF});
    v(all, VX_AT(Field), VX_AT(game.Field), FieldRuns{});
    v(all, VX_AT(SoftDropCount), VX_AT(game.SoftDropCount), Signed{0, kMaxTicks});
    v(all, VX_AT(ClearKind), VX_AT(game.ClearKind), ClearKindName{});
    constexpr Signed counter{-kMaxCounter, kMaxCounter};
    v(all, VX_AT(BannerTimer), VX_AT(game.BannerTimer), counter);
    v(all, VX_AT(PreviewFade), VX_AT(game.PreviewFade), counter);
    v(all, VX_AT(DecorFadeA), VX_AT(game.DecorFadeA), counter);
    v(all, VX_AT(DecorFadeB), VX_AT(game.DecorFadeB), counter);
    v(all, VX_AT(DecorPosA[0]), VX_AT(game.DecorPosA[0]), counter);
    v(all, VX_AT(DecorPosA[1]), VX_AT(game.DecorPosA[1]), counter);
    v(all, VX_AT(DecorPosB[0]), VX_AT(game.DecorPosB[0]), counter);
    v(all, VX_AT(DecorPosB[1]), VX_AT(game.DecorPosB[1]), counter);
    v(all, VX_AT(DimAmount), VX_AT(game.DimAmount), counter);
    v(all, VX_AT(DimFalling), VX_AT(game.DimFalling), Signed{0, 1});

    v(battle, VX_AT(PieceSequence), VX_AT(battle.PieceSequence), Each<Byte>{1, 1000, {1, 7}});
    v(battle, VX_AT(SequenceIndex), VX_AT(battle.SequenceIndex), Signed{1, 1000});
    v(battle, VX_AT(MessageQueue), VX_AT(battle.MessageQueue), Each<Text>{1, 20, {kMaxReceived}});
    v(battle, VX_AT(CurrentMessage), VX_AT(battle.CurrentMessage), Text{kMaxReceived});
    v(battle, VX_AT(OutSlot), VX_AT(battle.OutSlot), Text{kMaxReceived});
    v(battle, VX_AT(PendingChat), VX_AT(battle.PendingChat), Text{kMaxReceived});
    v(battle, VX_AT(OppHeights[0]), VX_AT(battle.OppHeightTop), Signed{0, 30});
    v(battle, VX_AT(OppHeights[1]), VX_AT(battle.OppHeightBottom), Signed{0, 30});
    v(battle, VX_AT(OppHeights[2]), VX_AT(battle.OppHeightLeft), Signed{0, 30});
    v(battle, VX_AT(OppHeights[3]), VX_AT(battle.OppHeightRight), Signed{0, 30});
    v(battle, VX_AT(Wins), VX_AT(battle.Wins), Signed{0, 255});
    v(battle, VX_AT(Losses), VX_AT(battle.Losses), Signed{0, 255});
#undef VX_AT
}

}  // namespace vx::replay::start_fields
