// One side of a watched battle, played on a game form of its own as its
// records arrive: the game so far is re-played as fast as the caller steps
// it, then followed as far as the host has played.
#pragma once

#include <memory>
#include <string>

#include "app/form/form1.h"
#include "app/form/replay_watch.h"
#include "battle/watch_stream.h"
#include "replay/live_stream.h"

namespace vx {

class LiveSide {
public:
    explicit LiveSide(TForm1& form) : form_(form) {}
    void Take(const watch::Record& r);
    // One tick, when one is known to have been played; false otherwise.
    bool Step();
    // Ticks known to have been played and not yet shown.
    int64_t Behind() const;
    const std::string& Name() const { return game_.Name(); }
    bool Playing() const { return watch_ != nullptr; }

private:
    bool Refresh();  // the game so far, read again from its records

    TForm1& form_;
    replay::GameAssembler game_;
    int64_t known_ = 0;
    bool finished_ = false;
    std::unique_ptr<ReplayWatch> watch_;
};

}  // namespace vx
