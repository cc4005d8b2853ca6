// The running game's part of the state: the playfield, the pieces, the
// score and the phases with their drawing bookkeeping.
//
// Arrays that the game counts from 1 keep a dummy slot 0 so that indices read
// exactly as the game uses them (`FullRows[k]` with k = 1..30 and so on).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "core/names.h"

namespace vx {

struct Cell {
    uint8_t Filled = 0;
    uint8_t Tile = 0;
};

// Field[x][y]: x the column, y the row; the 32 cells of a column are contiguous.
using FieldArray = std::array<std::array<Cell, 32>, 32>;

struct FadeCell {
    uint8_t Active = 0;
    uint8_t Tile = 0;
    int32_t Level = 0;
};
using FadeArray = std::array<std::array<FadeCell, 32>, 32>;

struct PieceRecord {
    int8_t Kind = 1;
    std::array<int8_t, 4> CellX{};
    std::array<int8_t, 4> CellY{};
    std::array<int8_t, 4> PreviewX{};
    std::array<int8_t, 4> PreviewY{};
    int8_t Orientation = 1;
};

inline bool operator==(const PieceRecord& a, const PieceRecord& b) {
    return a.Kind == b.Kind && a.CellX == b.CellX && a.CellY == b.CellY &&
           a.PreviewX == b.PreviewX && a.PreviewY == b.PreviewY &&
           a.Orientation == b.Orientation;
}

struct GameState {
    FieldArray Field{};
    FieldArray FieldBackup{};
    FadeArray FadeCells{};

    PieceRecord ActivePiece, NextPiece, ShownNext, ShownNextOld, LastPiece;
    int32_t Queue1 = 1, Queue2 = 1, Queue3 = 1;
    int32_t ShownQueue1 = 1, ShownQueue2 = 1, ShownQueue3 = 1;

    int8_t Direction = 4;
    uint8_t Mode = 0;          // 0 A, 1 B, 2 C
    Phase GamePhase = phase::Start;
    int32_t Score = 0;
    int32_t Level = 0;
    int32_t StartLevel = 0;
    int32_t High = 0;
    int32_t Lines = 0;
    std::array<int32_t, 8> ClearCounts{};  // order of clear::Kinds

    int32_t FallTimer = 0;
    int32_t ShiftTimer = 9;
    int32_t SoftDropCount = 0;
    uint8_t ShowNext = 1;

    // Options read by a game (set on the options screen).
    uint8_t Fading = 1;
    uint8_t Borderline = 1;
    int32_t GfxSetChoice = 0;
    int32_t MusicChoice = 0;   // 0 random, 1..3 fixed, 4 none
    int32_t MusicPlaying = 4;

    // Line clearing.
    std::array<uint8_t, 31> FullRows{};     // 1..30
    std::array<uint8_t, 31> FullColumns{};  // 1..30
    Clear ClearKind = clear::Single;
    int32_t BannerTimer = 0;

    // Phases and drawing bookkeeping.
    int32_t GameOverStep = -40;
    int32_t EndTimer = 0;
    int32_t PhaseStep = 0;
    int32_t PhaseValue = 0;
    int32_t SpawnFlash = 0;
    int32_t PreviewFade = 0;
    int32_t DecorFadeA = -250, DecorFadeB = 0;
    std::array<int32_t, 2> DecorPosA{}, DecorPosB{};
    int32_t DimAmount = 100;
    uint8_t DimFalling = 1;

    // Set by the lock step of this tick (the preview hand-over reads it).
    bool LockedThisTick = false;

    // Piece kinds dealt before the generator takes over (scripted runs and
    // replays); empty in a normal game.
    std::vector<int8_t> DealtKinds;
    size_t DealtNext = 0;

    // Where the Active FadeCells are (x * 32 + y), so that the per-tick fade
    // touches only those; whoever sets a FadeCell Active adds it here.
    std::array<uint16_t, 1024> LiveFades{};
    int32_t LiveFadeCount = 0;
};

}  // namespace vx
