#include "replay/rerecord.h"

#include "replay/headless.h"
#include "replay/recorder.h"

namespace vx::replay {

bool Rerecord(const Replay& old, const std::string& programVersion, Replay& out, std::string& error) {
    Recorder recorder;
    Start start = old.start;
    start.ProgramVersion = programVersion;
    recorder.BeginGame(std::move(start));
    size_t next = 0;  // the first event whose received text is not yet handed on
    bool ended = false;
    State st;
    const Outcome o = PlayHeadless(old, st, -1, [&](const State& now, int64_t tick) {
        if (ended) return;
        // The text of a tick reaches the recorder during that tick, as the
        // program's link hands it on.
        for (; next < old.events.size() && old.events[next].Tick <= tick; ++next)
            if (old.events[next].What == Event::Received && old.events[next].Tick == tick)
                recorder.Received(old.events[next].Text);
        ended = recorder.AfterTick(now);
    });
    if (!o.started) {
        error = "the game could not be set up";
        return false;
    }
    // The recorded input ran out with the game still on: cut there, as when
    // the program ended during it.
    if (!ended && !recorder.Cut(st)) {
        error = "the game was never under way";
        return false;
    }
    out = recorder.Take();
    return true;
}

}  // namespace vx::replay
