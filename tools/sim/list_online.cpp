/*
 * Asks a relay for its list of games, waits until the answer is complete or has failed, and then
 * prints each game as a line of JSON.
 */
#include "list_online.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "relay/code.h"
#include "relay/relay_list.h"

namespace vx::sim {

int ListOnline(const std::string& relay, std::ostream& out, std::ostream& err) {
    relay::RelayList list;
    list.Start(relay);
    // The loop has no time limit of its own: it ends only when Poll reports Failed or Done.
    for (;;) {
        const auto status = list.Poll();
        if (status == relay::RelayList::Status::Failed) {
            err << "vendrix-sim: " << list.Failure() << "\n";
            return 1;
        }
        if (status == relay::RelayList::Status::Done) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (const relay::ListedGame& g : list.Games()) {
        nlohmann::json j;
        j["code"] = relay::DisplayCode(g.code);
        // Any mode other than A is printed as "c".
        j["mode"] = g.room.mode == relay::Mode::A ? "a" : "c";
        j["state"] = g.room.state == relay::RoomState::Waiting ? "waiting" : "playing";
        j["version"] = g.room.version;
        j["name"] = g.room.name;
        out << j.dump() << "\n";
    }
    return 0;
}

}  // namespace vx::sim
