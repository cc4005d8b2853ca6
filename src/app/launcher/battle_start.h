// A battle started without the dialog, for the headless programs: host or
// join through a session at the dialog's 10 ms pace, the game form ticking
// behind it as it does behind the dialog, then START as the dialog presses it.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "app/form/form1.h"
#include "battle/battle_session.h"

namespace vx {

struct BattleStart {
    bool host = true;
    std::string hostName;  // a joiner's host
    int position = 47;
    // Give up at this time; a joiner tries again until then, as a person
    // presses Join again while the host is not listening yet.
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    std::function<void()> afterPoll;    // after each 10 ms poll of the session
    std::function<void()> tick;         // one of the game form's 20 ms ticks
    std::function<bool()> stop = [] { return false; };  // asked to give up
    bool retryJoin = true;  // false: a join that failed is given up at once
};

// Runs the handshake. "" once the battle has started (the form's battle
// flags set and its start sequence run), else why not: "cannot host: ...",
// "no connection: ..." or "stopped".
std::string StartBattle(BattleSession& session, TForm1& form, const BattleStart& how);

}  // namespace vx
