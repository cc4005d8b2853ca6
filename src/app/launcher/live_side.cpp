/*
 * Plays one side of a watched battle from its records. Take passes each record to the assembler
 * and extends the live replay's events and its end; Step plays towards that end, one tick a call.
 * known_ links the two: it is the last tick known to have been played, and Step does not start a
 * tick beyond it.
 */
#include "app/launcher/live_side.h"

#include <algorithm>

#include "battle/discovery_packet.h"
#include "replay/bytes.h"

namespace vx {

// The game's end is not known yet: the play stops at what is known, and
// the end grows as ticks are reported.
void LiveSide::Begin() {
    replay::Replay rep;
    rep.start = game_.CurrentStart();
    rep.end.Ticks = 0;
    rep.end.LeftGame = 0;
    watch_ = std::make_unique<ReplayWatch>(form_, std::move(rep));
    if (!watch_->Begin()) {
        watch_.reset();
        problem_ = "its game could not be set up here";
    }
}

void LiveSide::Take(const watch::Record& r) {
    std::string file, error;
    replay::Replay rep;
    std::vector<replay::Event> fresh;
    const auto got = game_.Take(r, file, rep, error, &fresh);
    if (got == replay::GameAssembler::Got::Rubbish) {
        watch_.reset();
        finished_ = false;
        problem_ = "its stream is corrupt: " + error;
        return;
    }
    switch (r.kind) {
    case watch::Kind::Head:
        known_ = 0;
        finished_ = false;
        // Cleared before Begin, which may set a problem of its own.
        problem_.clear();
        watch_.reset();
        if (game_.InGame()) Begin();
        break;
    case watch::Kind::Events:
        if (!watch_ || finished_) break;
        // Only the events this record brought are appended; the replay already holds the earlier
        // ones.
        for (replay::Event& e : fresh) watch_->Live().events.push_back(std::move(e));
        known_ = std::max(known_, game_.LastEventTick());
        watch_->Live().end.Ticks = known_;
        break;
    case watch::Kind::Ticks: {
        replay::ByteReader in(r.payload);
        uint64_t t = 0;
        // Limited while still unsigned, so a huge count cannot turn negative in the cast; the max
        // keeps the known end from moving back.
        if (in.Uint(t)) known_ = std::max<int64_t>(known_, static_cast<int64_t>(std::min<uint64_t>(t, replay::kMaxTicks)));
        if (watch_ && !finished_) watch_->Live().end.Ticks = known_;
        break;
    }
    case watch::Kind::Finish:
        if (got != replay::GameAssembler::Got::Game) break;
        // Kept even when this game is not being shown, so LastEnd still reports it.
        lastEnd_ = rep.end;
        ended_ = true;
        if (watch_) {
            finished_ = true;
            known_ = rep.end.Ticks;
            watch_->Live().end = rep.end;
        }
        break;
    case watch::Kind::Abandon:
        watch_.reset();
        // The host may say why it stopped showing this side.
        if (!r.payload.empty()) problem_ = discovery::PrintableText(r.payload, 120);
        break;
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

// With 120 ticks known and 100 shown this gives 20, the number of steps needed to catch up.
int64_t LiveSide::Behind() const { return watch_ ? known_ - watch_->Tick() : 0; }

}  // namespace vx
