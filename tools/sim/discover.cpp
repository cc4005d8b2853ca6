/*
 * Listens for a fixed time by polling a game finder against a steady clock, then prints what it
 * has gathered, one JSON object per line. Nothing is printed before the time is up.
 */
#include "discover.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "battle/discovery.h"

namespace vx::sim {
namespace {

nlohmann::ordered_json Line(const discovery::HeardGame& g) {
    // The single address is the first of the list, or an empty string when there is none;
    // ordered_json keeps the keys in this order.
    return {{"name", g.game.computerName},
            {"address", g.addresses.empty() ? std::string() : g.addresses.front()},
            {"addresses", g.addresses},
            {"position", g.game.position},
            {"port", g.game.tcpPort},
            {"mode", discovery::ModeName(g.game.mode)},
            {"state", discovery::StateName(g.game.state)},
            {"version", g.game.programVersion},
            {"second_source", g.secondSource}};
}

}  // namespace

int Discover(double seconds, std::ostream& out, std::ostream& err) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto now = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    discovery::GameFinder finder;
    if (std::string why = finder.Start(0); !why.empty()) {
        err << "vendrix-sim: cannot listen for games: " << why << "\n";
        return 1;
    }
    while (now() < seconds) {
        finder.Poll(now());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One more poll takes in what arrived during the last sleep of 20 ms.
    finder.Poll(now());
    for (const discovery::HeardGame& g : finder.Games()) out << Line(g).dump() << "\n";
    return 0;
}

}  // namespace vx::sim
