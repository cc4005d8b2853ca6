/*
 * Polls a battle's watch port in a loop and feeds each record to the assembler of the side it came
 * from. A finished game is counted, saved if a folder was given, then passed to the replay check.
 * The loop runs until the client reports failure or the end of the battle; a bad stream is
 * reported and watching goes on.
 */
#include "watch.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "battle/battle_net.h"
#include "battle/watch_server.h"
#include "replay/live_stream.h"
#include "replay_check.h"

namespace vx::sim {

int Watch(const std::string& host, int position, const std::string& files, std::ostream& out, std::ostream& err) {
    const int port = watch::WatchPortFor(TcpPortFor(position, PortBaseFromEnvironment()));
    watch::WatchClient client;
    client.Start(host, static_cast<uint16_t>(port));
    // Index 0 is the host, 1 the joiner. These outlive a poll because a game's records may be
    // spread over several.
    replay::GameAssembler sides[2];
    int games[2] = {0, 0};
    for (;;) {
        std::vector<watch::Record> recs;
        const auto status = client.Poll(recs);
        for (const watch::Record& r : recs) {
            const int i = r.side == watch::Side::Host ? 0 : 1;
            const char* side = i == 0 ? "host" : "joiner";
            std::string file, error;
            replay::Replay rep;
            switch (sides[i].Take(r, file, rep, error)) {
            case replay::GameAssembler::Got::Nothing: break;
            case replay::GameAssembler::Got::Rubbish:
                err << "vendrix-sim: the " << side << "'s stream: " << error << "\n";
                break;
            case replay::GameAssembler::Got::Game:
                ++games[i];
                if (!files.empty()) {
                    // Numbers count per side from 1: the joiner's third game becomes joiner-3.vxr,
                    // replacing an earlier file of that name.
                    std::ofstream f(files + "/" + side + "-" + std::to_string(games[i]) + ".vxr", std::ios::binary);
                    f << file;
                }
                replay_check::Check(rep, std::string(side) + " game " + std::to_string(games[i]), side, out, err);
                break;
            }
        }
        // Tested after the records, so games completed by the last poll are still reported.
        if (status == watch::WatchClient::Status::Failed) {
            err << "vendrix-sim: cannot watch " << host << " on port " << port << ": " << client.Failure() << "\n";
            return 1;
        }
        if (status == watch::WatchClient::Status::Ended) {
            err << "vendrix-sim: the battle is over\n";
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace vx::sim
