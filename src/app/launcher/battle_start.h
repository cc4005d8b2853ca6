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
    using Clock = std::chrono::steady_clock;
    bool host = true;
    std::string hostName;  // a joiner's host
    int position = 47;
    // Give up at this time; a joiner tries again until then, as a person
    // presses Join again while the host is not listening yet.
    Clock::time_point deadline = Clock::time_point::max();
    std::function<void()> afterPoll;    // after each 10 ms poll of the session
    std::function<void()> tick;         // one of the game form's 20 ms ticks
    std::function<bool()> stop = [] { return false; };  // asked to give up
    bool retryJoin = true;  // false: a join that failed is given up at once
};

// The handshake as a state that its caller's loop advances, one 10 ms poll
// at a time, and that never waits itself.
class BattleStarter {
public:
    static constexpr std::chrono::milliseconds kPollInterval{10};

    BattleStarter(BattleSession& session, TForm1& form, BattleStart how);
    // One poll at time `now`; true once the handshake is over, either way.
    bool Poll(BattleStart::Clock::time_point now);
    bool Over() const { return over_; }
    // Once over: "" when the battle has started (the form's battle flags set
    // and its start sequence run), else why not: "cannot host: ...",
    // "no connection: ..." or "stopped".
    const std::string& Failure() const { return failure_; }

private:
    void End(std::string failure);

    BattleSession& session_;
    TForm1& form_;
    BattleStart how_;
    int polls_ = 0;
    bool over_ = false;
    std::string failure_;
};

// The handshake to its end, sleeping between the polls: for the desktop
// programs that have nothing else to do meanwhile. The result as Failure().
std::string StartBattle(BattleSession& session, TForm1& form, const BattleStart& how);

}  // namespace vx
