// One side of a watched battle, played on a game form of its own as its
// records arrive: the game so far is re-played as fast as the caller steps
// it, then followed as far as the host has played. Each record costs the
// same however long the game has run: only its own events are read.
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
    // Why this side's game is not shown ("" when nothing went wrong).
    const std::string& Problem() const { return problem_; }
    // The end of the last game that finished, once one has.
    const replay::End* LastEnd() const { return ended_ ? &lastEnd_ : nullptr; }
    // This side's battle wins and losses as its rules count them.
    int Wins() const { return form_.st.battle.Wins; }
    int Losses() const { return form_.st.battle.Losses; }

private:
    void Begin();

    TForm1& form_;
    replay::GameAssembler game_;
    int64_t known_ = 0;
    bool finished_ = false;
    std::unique_ptr<ReplayWatch> watch_;
    std::string problem_;
    replay::End lastEnd_;
    bool ended_ = false;
};

}  // namespace vx
