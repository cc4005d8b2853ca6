// vendrix-sim SCENARIO.json: plays one scripted game headless and prints the
// state after the ticks the scenario asks for, one JSON object per line;
// with --replay it checks a recorded game instead, and with --discover it
// lists the games it hears on the local network.
#include <fstream>
#include <iostream>

#include "discover.h"
#include "replay_check.h"
#include "scenario.h"

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--discover")
        return vx::sim::Discover({argv + 2, argv + argc}, std::cout, std::cerr);
    if (argc == 3 && std::string(argv[1]) == "--replay") return vx::sim::CheckReplay(argv[2], std::cout, std::cerr);
    if (argc != 2) {
        std::cerr << "usage: vendrix-sim SCENARIO.json | vendrix-sim --replay FILE | vendrix-sim --discover [--seconds S]\n";
        return 2;
    }
    std::ifstream file(argv[1]);
    if (!file) {
        std::cerr << "vendrix-sim: cannot read " << argv[1] << "\n";
        return 2;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(file);
        const vx::sim::Scenario sc = vx::sim::ParseScenario(j);
        std::ios::sync_with_stdio(false);
        vx::sim::RunScenario(sc, std::cout);
    } catch (const nlohmann::json::exception& e) {
        std::cerr << "vendrix-sim: not valid JSON: " << e.what() << "\n";
        return 2;
    } catch (const vx::sim::ScenarioError& e) {
        std::cerr << "vendrix-sim: " << e.what() << "\n";
        return 2;
    }
    return 0;
}
