// The whole game state: plain structs, one per subsystem, gathered in
// `State`, which the game form `TForm1` owns. Logic lives in free functions
// over these structs (one file per subsystem); nothing here has behaviour.
//
// Arrays that the game counts from 1 keep a dummy slot 0 so that indices read
// exactly as the game uses them (`FullRows[k]` with k = 1..30 and so on).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/input_snapshot.h"
#include "core/names.h"

namespace vx {

// ---------------------------------------------------------------- frame

struct FrameState {
    Screen ScreenState = screen::Nothing;
    int32_t TickCount = 0;
    std::string ProgramDir;   // where the shipped data is read
    std::string SaveDir;      // where saves go (keys, high scores, replays); "": ProgramDir
    std::array<std::string, 1000> GfxSetNames{};  // 1-based, 999 usable
    int32_t GfxSetCount = 0;
    uint8_t BattleActive = 0;
    uint8_t IsHost = 0;

    // Shared by the title, options, high-score and ending screens.
    uint8_t ScreenStep = 0;   // compared as signed: 255 reads as -1
    int32_t FadeLevel = 0;

    // Platform flags the rules read or switch (PowerGraph.FullScreen,
    // PowerTimer.MayProcess, PowerInput.DoMouse).
    bool FullScreen = false;
    bool MayProcess = true;
    bool DoMouse = true;

    // A screen switch to an ending ends the tick at once (skips the exchange).
    bool EndTickNow = false;
    // Set by FormClose: the program is to end now.
    bool Closed = false;
};

// -------------------------------------------------------- playfield, pieces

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

// ------------------------------------------------------------------ input

// Order of the bindings in "keys.cfg" and on the options screen.
enum BindingIndex { kIup, kIdown, kIleft, kIright, kIturnleft, kIturnright, kIpause, kInext, kBindingCount };
static_assert(sizeof(item::Bindings) / sizeof(item::Bindings[0]) == kBindingCount);

struct KeyBindings {
    uint16_t KeyUp = 200;
    uint16_t KeyDown = 208;
    uint16_t KeyLeft = 203;
    uint16_t KeyRight = 205;
    uint16_t KeyTurnLeft = 184;
    uint16_t KeyTurnRight = 157;
    uint16_t KeyPause = 25;
    uint16_t KeyNext = 49;

    uint16_t& at(int i) {
        uint16_t* all[kBindingCount] = {&KeyUp, &KeyDown, &KeyLeft, &KeyRight,
                                        &KeyTurnLeft, &KeyTurnRight, &KeyPause, &KeyNext};
        return *all[i];
    }
    uint16_t at(int i) const { return const_cast<KeyBindings*>(this)->at(i); }
};

struct PadLatchRecord {
    std::array<uint8_t, 128> Buttons{};
    std::array<uint8_t, 4> Stick{};  // up 200, down 210, left 220, right 230
};

struct InputState {
    InputSnapshot Snap;                     // taken once per tick by UpdateInput
    std::array<uint8_t, 256> KeyLatch{};
    std::array<PadLatchRecord, 3> PadLatch{};  // joysticks 1..3
    KeyBindings Keys;
    uint16_t EscapeCode = 1;
    std::array<std::string, 256> KeyNames{};
    std::array<std::string, 256> PadNames{};
    std::string TypedChar;                  // "" or one character
};

// ------------------------------------------------------------------- menu

struct MenuState {
    Item HoveredItem = item::None;
    int32_t MouseX = 10, MouseY = 10;
    uint8_t OptionsActive = 0;
    uint8_t ClickLatch = 0;
    int32_t OptionsPulse = 0;
};

// ------------------------------------------------------------- high scores

struct HiScoreState {
    std::array<std::array<int32_t, 6>, 3> HiScores{};     // [mode][1..5]
    std::array<std::array<std::string, 6>, 3> HiNames{};  // [mode][1..5]
    std::array<int32_t, 3> LineRecords{};
    int8_t NewRank = 1;
    bool DamageReported = false;  // a damaged "hiscores.dat" is reported once a run
};

// ------------------------------------------------------------------ sound

struct SoundState {
    std::array<uint32_t, 20> SoundEffects{};
    uint32_t TitleMusic = 0, MusicTypeA = 0, MusicTypeB = 0, MusicTypeC = 0, RocketMusic = 0;
    bool MuteSfx = false;  // the launcher's "Mute Sfx"
};

// --------------------------------------------------------------- graphics

// The plain part of the graphics set; the pictures and fonts themselves are
// presentation assets owned next to this state by the game form.
struct GfxState {
    std::array<uint8_t, 3> TextColour{255, 255, 255};
    std::array<int32_t, 11> TileFrameCount{};      // kinds 1..10
    std::array<int32_t, 11> TileFrameDelay{};
    std::array<int32_t, 11> TileFrame{};
    std::array<int32_t, 11> TileFrameCountdown{};
    std::array<uint8_t, 3> DimTextColour{};
};

// ----------------------------------------------------------------- endings

struct EndingState {
    int32_t LaunchCountdown = 10;
    int32_t LaunchCounter = 0;
};

// ------------------------------------------------------------------ battle

// This side's readiness on the battle's options screen: Waiting once START
// has been clicked, until the game starts or the click is taken back.
enum class Ready : uint8_t { None, Waiting };

struct BattleState {
    // Readiness and the shared piece sequence.
    Ready ReadyState = Ready::None;
    uint8_t DobeginSeen = 0;
    uint8_t OpponentReady = 0;
    uint8_t MultistonesReceived = 0;
    std::array<int8_t, 1001> PieceSequence{};  // 1..1000
    int32_t SequenceIndex = 1;

    // Messages.
    std::string OutSlot;
    std::string PendingChat;
    std::array<std::string, 21> MessageQueue{};  // 1..20
    std::string CurrentMessage = "none";
    std::string ChatLine = ">";
    std::string ReceivedChat;
    std::string LastSent;   // what the last exchange sent (for traces and the simulator)
    bool SentThisTick = false;

    // Battle rules.
    std::array<uint8_t, 5> GarbageHoles{};  // sides 1..4
    std::string DeferredAttack;
    std::string DisplacedMessage;
    int32_t OppHeightTop = 0, OppHeightBottom = 0, OppHeightLeft = 0, OppHeightRight = 0;
    uint8_t BattleWon = 0;
    uint8_t Wins = 0, Losses = 0;
};

// --------------------------------------------------------------- all of it

struct State {
    FrameState frame;
    GameState game;
    InputState input;
    MenuState menu;
    HiScoreState hi;
    SoundState sound;
    GfxState gfx;
    EndingState ending;
    BattleState battle;
};

}  // namespace vx
