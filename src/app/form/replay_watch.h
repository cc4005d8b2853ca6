// A recorded game played again on a game form: drawn and heard through the
// form as it was played, its input and battle text taken from the replay.
// No window code here; the program's replay mode drives it tick by tick.
#pragma once

#include <string>

#include "app/form/form1.h"
#include "replay/format.h"
#include "replay/runner.h"

namespace vx {

class ReplayWatch {
public:
    ReplayWatch(TForm1& form, replay::Replay rep) : form_(form), rep_(std::move(rep)), runner_(rep_) {}
    // The form outlives this watch (a watched side starts a new one for
    // every game): it gets its own input and sending back.
    ~ReplayWatch();
    ReplayWatch(const ReplayWatch&) = delete;
    ReplayWatch& operator=(const ReplayWatch&) = delete;

    // After the form's start (title-time and options-time loading): the
    // recorded game is set up in place of the menus. False when its set-up
    // failed (the form has reported why).
    bool Begin();
    // One logic tick; false once the game is over (its end then compared
    // with the record).
    bool Step();
    // Where the game played again first parted from its record, if it did.
    const replay::Difference& First() const { return runner_.First(); }
    int64_t Tick() const { return runner_.Tick(); }
    // The replay being played, for a game that is still being played
    // elsewhere: its events and its end grow as they arrive.
    replay::Replay& Live() { return rep_; }

private:
    TForm1& form_;
    InputDevice* formInput_ = nullptr;  // what the form had before Begin
    bool formReplaying_ = false;
    bool begun_ = false;
    replay::Replay rep_;  // before runner_, which reads it
    replay::Runner runner_;
};

}  // namespace vx
