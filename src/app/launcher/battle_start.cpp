/*
 * Takes a session through its host or join handshake one poll at a time, then hands the started
 * battle to the game form. Hosting begins in the constructor; a join begins in the first poll. End
 * fixes the outcome, after which further polls return true at once, and StartBattle wraps it all
 * in a sleeping loop.
 */
#include "app/launcher/battle_start.h"

#include <thread>

#include "app/launcher/launcher.h"

namespace vx {

BattleStarter::BattleStarter(BattleSession& session, TForm1& form, BattleStart how)
    : session_(session), form_(form), how_(std::move(how)) {
    if (how_.host && !session_.Host(how_.position).empty()) End("cannot host: " + session_.Status());
}

void BattleStarter::End(std::string failure) {
    over_ = true;
    failure_ = std::move(failure);
}

bool BattleStarter::Poll(BattleStart::Clock::time_point now) {
    if (over_) return true;
    if (how_.stop && how_.stop()) {
        End("stopped");
        return true;
    }
    if (now > how_.deadline) {
        End("no connection: " + session_.Status());
        return true;
    }
    // A host whose hosting ended (its relay refused or went) has nothing left to wait for.
    if (how_.host && session_.State() == SessionState::Failed) {
        End("cannot host: " + session_.Status());
        return true;
    }
    if (!how_.host && !session_.Active()) {
        // With polls_ at 0 no join has been tried yet; later, an inactive session means the last
        // one failed.
        if (polls_ > 0 && !how_.retryJoin) {
            End("no connection: " + session_.Status());
            return true;
        }
        session_.Join(how_.hostName, how_.position);
    }
    session_.Poll();
    const bool started = session_.State() == SessionState::Started;
    if (started) {
        SetBattleFlags(session_, form_.st.frame);
        form_.StartSequence(TForm2::kDisplayItems[0]);
    }
    if (how_.afterPoll) how_.afterPoll();
    // The game form's ticks are every second poll.
    if (polls_++ % 2 == 1 && how_.tick) how_.tick();
    // Ended only here, so the poll that starts the battle still gets its afterPoll and, when due,
    // its tick.
    if (started) End({});
    return over_;
}

std::string StartBattle(BattleSession& session, TForm1& form, const BattleStart& how) {
    BattleStarter starter(session, form, how);
    auto next = BattleStart::Clock::now();
    while (!starter.Poll(BattleStart::Clock::now())) {
        // The next time is counted from the last planned one, not from now, so a slow poll does
        // not shift the later ones.
        next += BattleStarter::kPollInterval;
        std::this_thread::sleep_until(next);
    }
    return starter.Failure();
}

}  // namespace vx
