// A scripted headless game: read from JSON, played tick by tick through the
// frame, with one JSON line of state after each tick asked for.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/state_fwd.h"

namespace vx::sim {

// A scenario that cannot be played; the message names the problem.
struct ScenarioError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct KeyEvent {
    int tick;
    bool down;
    std::vector<uint16_t> codes;
};

struct FieldCell {
    int x, y, tile;
};

struct Scenario {
    int mode = 0, level = 0, high = 0;
    bool battle = false;
    uint64_t seed = 1;
    std::vector<int8_t> pieces;
    std::vector<int> holes;  // empty or four values
    std::vector<FieldCell> cells;
    std::vector<KeyEvent> input;
    std::map<int, std::string> receive;
    std::vector<int> dump;
    int ticks = 0;
};

Scenario ParseScenario(const nlohmann::json& j);

// Plays the scenario and writes one line per dumped tick to `out`.
void RunScenario(const Scenario& sc, std::ostream& out);

// The state after `tick` as one JSON object (`sent`: what the tick's
// exchange sent, if anything).
nlohmann::ordered_json DumpLine(int tick, const State& st, const std::optional<std::string>& sent);

}  // namespace vx::sim
