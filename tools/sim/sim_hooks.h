// The seams of a headless run: no files, no window, no network. The battle
// runs the game's own exchange; what it sends is recorded, and scripted
// received messages take the place of the queue's.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/hooks.h"
#include "core/services.h"
#include "core/state.h"

namespace vx::sim {

class SimHooks : public GameHooks {
public:
    explicit SimHooks(State& st) : st_(st) {}

    // Messages that arrive for a tick, by run tick (1-based).
    std::map<int, std::string> receive;
    // The run tick now being played; set by the runner before each tick.
    int tick = 0;
    // What this tick's exchange sent ("text;"), if anything.
    std::optional<std::string> sent;

    bool LoadGfxSet(int) override { return true; }
    void ReadHiScores() override;
    void Initoptions() override { st_.frame.ScreenState = screen::Options; }
    // The battle rules need the generator and the sound; set by the runner.
    Services* svc = nullptr;
    void BattleGameStep() override;
    void Raise(const MatchEvent& event) override;
    void Exchange(const std::optional<std::string>& received) override;

    // Takes the scripted message for `forTick` (if any) as the received one.
    void InjectReceived(int forTick);

private:
    State& st_;
};

}  // namespace vx::sim
