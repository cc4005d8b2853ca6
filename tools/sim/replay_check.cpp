/*
 * Plays a recording headless, prints the state it ends in as one JSON line and turns the outcome
 * into an exit status. CheckReplay reads the file and hands it to Check, which also takes
 * recordings already in memory. RerecordReplay prints no state: it builds a fresh recording from
 * the old one and writes that out.
 */
#include "replay_check.h"

#include "replay/headless.h"
#include "frontend/atomic_file.h"
#include "replay/keep.h"
#include "replay/rerecord.h"
#include "vendrix_version.h"
#include "scenario.h"

namespace vx::sim {

int replay_check::Check(const replay::Replay& rep, const std::string& label, const char* side, std::ostream& out,
                        std::ostream& err) {
    State st;
    const replay::Outcome o = replay::PlayHeadless(rep, st);
    if (!o.started) {
        err << "vendrix-sim: " << label << ": the game could not be set up\n";
        return 2;
    }
    std::optional<std::string> sent;
    // Puts the separator back, giving the "text;" form that SimHooks::sent has.
    if (st.battle.SentThisTick) sent = st.battle.LastSent + ";";
    auto line = DumpLine(static_cast<int>(o.ticks), st, sent);
    if (side) line["side"] = side;
    // Written before the comparison is judged, so a game that differs still leaves its final state
    // on `out`.
    out << line.dump() << '\n' << std::flush;
    if (o.first.found) {
        err << "vendrix-sim: " << label << ": differs at tick " << o.first.tick << ": " << o.first.what << "\n";
        return 3;
    }
    return 0;
}

int CheckReplay(const std::string& path, std::ostream& out, std::ostream& err) {
    replay::Replay rep;
    std::string error;
    if (!replay::ReadReplayFile(path, rep, error)) {
        err << "vendrix-sim: " << path << ": " << error << "\n";
        return 2;
    }
    return replay_check::Check(rep, path, nullptr, out, err);
}

int RerecordReplay(const std::string& path, const std::string& outPath, std::ostream& err) {
    replay::Replay old, fresh;
    std::string error;
    if (!replay::ReadReplayFile(path, old, error) || !replay::Rerecord(old, VENDRIX_VERSION, fresh, error)) {
        err << "vendrix-sim: " << path << ": " << error << "\n";
        return 2;
    }
    if (error = WriteFileAtomically(outPath, replay::Encode(fresh)); !error.empty()) {
        err << "vendrix-sim: " << error << "\n";
        return 2;
    }
    return 0;
}

}  // namespace vx::sim
