#include "replay_check.h"

#include "frontend/atomic_file.h"
#include "replay/format.h"
#include "replay/headless.h"
#include "scenario.h"

namespace vx::sim {

int CheckReplay(const std::string& path, std::ostream& out, std::ostream& err) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        err << "vendrix-sim: cannot read " << path << "\n";
        return 2;
    }
    replay::Replay rep;
    std::string error;
    if (!replay::Decode(bytes, rep, error)) {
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
