/*
 * Prepares a State and its services, lets a Runner step the recorded game through the hooks, and
 * reports the first difference and the ticks reached. The hooks mostly pass on to the ordinary
 * rule functions, working on the same State.
 */
#include "replay/headless.h"

#include "battle/battle_options.h"
#include "battle/battle_rules.h"
#include "battle/messages.h"
#include "core/frame.h"
#include "frontend/hiscores.h"

namespace vx::replay {

void HeadlessHooks::ReadHiScores() { SetHiScoreDefaults(st_.hi); }
void HeadlessHooks::TakeMultistones() { vx::TakeMultistones(st_); }
void HeadlessHooks::BattleGameStep() { vx::BattleGameStep(st_, svc_); }
void HeadlessHooks::Raise(const MatchEvent& event) { WriteMatchEvent(st_, event); }
void HeadlessHooks::Exchange(const std::optional<std::string>& received) { vx::Exchange(st_, received); }

Outcome PlayHeadless(const Replay& rep, State& st, int64_t maxTicks, const TickWatcher& watch) {
    Rng rng;
    AudioOps audio;
    Ui ui;
    Runner runner(rep);
    Services svc{&rng, &audio, nullptr, &ui};
    HeadlessHooks hooks(st, svc);
    FormDefaults(st);
    st.frame.ProgramDir = ".";
    st.frame.GfxSetCount = 1;
    st.frame.GfxSetNames[1] = rep.start.GfxSetName;

    Outcome out;
    out.started = runner.Begin(st, svc, hooks);
    if (!out.started) return out;
    if (watch) watch(st, 0);
    for (bool more = true; more && (maxTicks < 0 || runner.Tick() < maxTicks);) {
        const int64_t before = runner.Tick();
        more = runner.Step(st, svc, hooks);
        // A step may leave the tick where it was; the watcher hears only of ticks that passed.
        if (watch && runner.Tick() != before) watch(st, runner.Tick());
    }
    // A run stopped by maxTicks has not reached the recorded end, so comparing there could report
    // a false difference.
    if (maxTicks < 0 || runner.Tick() < maxTicks) runner.CompareEnd(st);
    out.first = runner.First();
    out.ticks = runner.Tick();
    return out;
}

}  // namespace vx::replay
