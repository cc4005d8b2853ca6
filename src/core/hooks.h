// The seams through which the frame and the rules reach the other
// subsystems (graphics sets, high scores, front-end screens, endings, battle).
// The game form implements them; the defaults do nothing, which is what a
// headless rules run wants.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/names.h"

namespace vx {

// What the match tells the battle layer, which turns it into the message
// for the opponent. The rules say what happened; only the battle layer knows
// how that is spelled on the wire.
struct MatchEvent {
    enum What : uint8_t {
        SendPeriodStarts,  // ticks 2 and 26: what is to be sent starts over
        LinesCleared,      // a clear completed
        GameLost,          // this side's game is over and the opponent has won
        ModeChosen,        // the player picked a mode on the options screen
    };
    What what;
    int value = 0;      // LinesCleared: the clear (index into clear::Kinds); ModeChosen: the mode
    int direction = 0;  // LinesCleared: the direction of the piece that made it
};

class GameHooks {
public:
    virtual ~GameHooks() = default;

    // --- start-up and shutdown (frame)
    // Reads "keys.cfg" (if present) and "keys.dat" from the current folder.
    // Returns an empty string on success, else the message to report.
    virtual std::string ReadKeyFiles() { return {}; }
    // Shutdown steps that belong to other subsystems, in FormClose order.
    virtual void CloseBattleSocket() {}
    virtual void StopDevice() {}
    virtual void UnloadFonts() {}

    // --- game start
    // Initgame is about to set a game up with graphics set `number`, drawn
    // and nothing else yet: the state and the generator now are what the
    // set-up reads, so a recording of the game starts here.
    virtual void GameStarts(int /*number*/) {}

    // --- presentation
    // Loads graphics set `number` (1-based); false when loading failed, in
    // which case the game does not start.
    virtual bool LoadGfxSet(int /*number*/) { return true; }
    virtual void TileAnimationStep() {}
    // Title-time pictures (once, from Inittitel) and options-time pictures
    // and fonts (every Initoptions; only the first call reads files).
    virtual void LoadTitlePictures() {}
    virtual void LoadOptionsPictures() {}
    // Closes the game form (FormClose), which ends the program.
    virtual void CloseForm() {}

    // --- front end
    virtual void ReadHiScores() {}
    virtual void SaveHiScores() {}
    virtual void Initoptions() {}
    // One tick of a screen of the front end: the title, the options, the
    // name entry or an ending (the running match is the core's own).
    virtual void ScreenTick(Screen /*screen*/) {}

    // --- battle
    // The joiner's pick-up of the host's piece sequence, early in every
    // tick of a battle before the screens run.
    virtual void TakeMultistones() {}
    // Received messages and the height report, first in every game tick.
    virtual void BattleGameStep() {}
    // The options screen's battle start, readiness and chat: each options
    // tick once the item under the pointer is known, before a click is handled.
    virtual void BattleOptionsStep() {}
    // The match raises an event for the opponent (the battle layer writes
    // the message at once, so that the last one written is the one sent).
    virtual void Raise(const MatchEvent& /*event*/) {}
    // The exchange at the end of every tick (send/receive on ticks 1 and 25
    // in a battle, then the next queued message into CurrentMessage), given
    // what the tick's input says arrived.
    virtual void Exchange(const std::optional<std::string>& /*received*/) {}
};

}  // namespace vx
