#include "discover.h"

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <thread>

#include "battle/discovery.h"

namespace vx::sim {
namespace {

constexpr double kDefaultSeconds = 2.0;
constexpr double kMaxSeconds = 3600.0;

bool ParseSeconds(const std::string& text, double& seconds) {
    char* end = nullptr;
    seconds = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && seconds > 0 && seconds <= kMaxSeconds;
}

nlohmann::ordered_json Line(const discovery::HeardGame& g) {
    return {{"name", g.game.computerName},
            {"address", g.addresses.empty() ? std::string() : g.addresses.front()},
            {"addresses", g.addresses},
            {"position", g.game.position},
            {"port", g.game.tcpPort},
            {"mode", discovery::ModeName(g.game.mode)},
            {"state", discovery::StateName(g.game.state)},
            {"version", g.game.programVersion}};
}

}  // namespace

int Discover(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    double seconds = kDefaultSeconds;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--seconds" && i + 1 < args.size() && ParseSeconds(args[i + 1], seconds)) {
            ++i;
            continue;
        }
        err << "vendrix-sim: --discover takes only --seconds S (more than 0, at most 3600)\n";
        return 2;
    }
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
    finder.Poll(now());
    for (const discovery::HeardGame& g : finder.Games()) out << Line(g).dump() << "\n";
    return 0;
}

}  // namespace vx::sim
