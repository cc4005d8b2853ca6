#include "app/launcher/battle_start.h"

#include <thread>

#include "app/launcher/launcher.h"

namespace vx {

std::string StartBattle(BattleSession& session, TForm1& form, const BattleStart& how) {
    using Clock = std::chrono::steady_clock;
    if (how.host && !session.Host(how.position).empty()) return "cannot host: " + session.Status();
    auto next = Clock::now();
    for (int polls = 0;; ++polls) {
        if (how.stop()) return "stopped";
        if (Clock::now() > how.deadline) return "no connection: " + session.Status();
        // A host whose hosting ended (its relay refused or went) has nothing left to wait for.
        if (how.host && session.State() == SessionState::Failed) return "cannot host: " + session.Status();
        if (!how.host && !session.Active()) {
            if (polls > 0 && !how.retryJoin) return "no connection: " + session.Status();
            session.Join(how.hostName, how.position);
        }
        session.Poll();
        const bool started = session.State() == SessionState::Started;
        if (started) {
            SetBattleFlags(session, form.st.frame);
            form.StartSequence(TForm2::kDisplayItems[0]);
        }
        if (how.afterPoll) how.afterPoll();
        if (polls % 2 == 1 && how.tick) how.tick();
        if (started) return {};
        next += std::chrono::milliseconds(TForm2::kTimerIntervalMs);
        std::this_thread::sleep_until(next);
    }
}

}  // namespace vx
