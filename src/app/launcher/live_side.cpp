#include "app/launcher/live_side.h"

#include <algorithm>

#include "replay/bytes.h"

namespace vx {

// The records so far make a file whose end is not known yet: it is given an
// end as far away as any game may go, and the play stops at what is known.
bool LiveSide::Refresh() {
    replay::End end;
    end.Ticks = replay::kMaxTicks;
    end.LeftGame = 0;
    replay::Replay rep;
    std::string error;
    if (!replay::Decode(game_.SoFar(replay::EncodeEnd(end)), rep, error)) return false;
    if (!rep.events.empty()) known_ = std::max(known_, rep.events.back().Tick);
    if (!watch_) {
        rep.end.Ticks = known_;
        watch_ = std::make_unique<ReplayWatch>(form_, std::move(rep));
        if (!watch_->Begin()) watch_.reset();
        return watch_ != nullptr;
    }
    replay::Replay& live = watch_->Live();
    for (std::size_t i = live.events.size(); i < rep.events.size(); ++i) live.events.push_back(rep.events[i]);
    if (!finished_) live.end.Ticks = known_;
    return true;
}

void LiveSide::Take(const watch::Record& r) {
    std::string file, error;
    replay::Replay rep;
    const auto got = game_.Take(r, file, rep, error);
    switch (r.kind) {
    case watch::Kind::Head:
        known_ = 0;
        finished_ = false;
        watch_.reset();
        Refresh();
        break;
    case watch::Kind::Events:
        if (game_.InGame() && got == replay::GameAssembler::Got::Nothing) Refresh();
        break;
    case watch::Kind::Ticks: {
        replay::ByteReader in(r.payload);
        uint64_t t = 0;
        if (in.Uint(t)) known_ = std::max<int64_t>(known_, static_cast<int64_t>(t));
        if (watch_ && !finished_) watch_->Live().end.Ticks = known_;
        break;
    }
    case watch::Kind::Finish:
        if (got == replay::GameAssembler::Got::Game && watch_) {
            finished_ = true;
            known_ = rep.end.Ticks;
            watch_->Live().end = rep.end;
        }
        break;
    case watch::Kind::Abandon: watch_.reset(); break;
    case watch::Kind::Name:
    case watch::Kind::Over: break;
    }
}

bool LiveSide::Step() {
    if (!watch_ || watch_->Tick() >= known_) return false;
    if (!watch_->Step() && finished_) {
        // The game is over: its last picture stays until the next one begins.
        watch_.reset();
        return false;
    }
    return true;
}

int64_t LiveSide::Behind() const { return watch_ ? known_ - watch_->Tick() : 0; }

}  // namespace vx
