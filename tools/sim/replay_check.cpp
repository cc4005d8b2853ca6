#include "replay_check.h"

#include "replay/headless.h"
#include "replay/keep.h"
#include "scenario.h"

namespace vx::sim {

int CheckReplay(const std::string& path, std::ostream& out, std::ostream& err) {
    replay::Replay rep;
    std::string error;
    if (!replay::ReadReplayFile(path, rep, error)) {
        err << "vendrix-sim: " << path << ": " << error << "\n";
        return 2;
    }
    State st;
    const replay::Outcome o = replay::PlayHeadless(rep, st);
    if (!o.started) {
        err << "vendrix-sim: " << path << ": the game could not be set up\n";
        return 2;
    }
    std::optional<std::string> sent;
    if (st.battle.SentThisTick) sent = st.battle.LastSent + ";";
    out << DumpLine(static_cast<int>(o.ticks), st, sent).dump() << '\n';
    if (o.first.found) {
        err << "vendrix-sim: " << path << ": differs at tick " << o.first.tick << ": " << o.first.what << "\n";
        return 3;
    }
    return 0;
}

}  // namespace vx::sim
