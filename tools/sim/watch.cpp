/*
 * Follows a battle's watch streams and replays each finished game of either side to check it.
 * Watch and WatchCode test the output folder first, then start a client directly or through a
 * relay and hand it to Follow. Follow feeds the records to one assembler per side and passes
 * completed games to replay_check::Check, until the client fails or ends or a file cannot be
 * written.
 */
#include "watch.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "battle/battle_net.h"
#include "battle/watch_server.h"
#include "relay/code.h"
#include "replay/live_stream.h"
#include "replay_check.h"

namespace vx::sim {

namespace {

// A folder that cannot take the files is said before watching, not found
// out game by game with nothing written.
std::string FolderProblem(const std::string& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return "no such folder";
    const std::string probe = dir + "/.vendrix-sim-watch.tmp";
    std::ofstream f(probe, std::ios::binary);
    // The flush pushes the byte out of the stream's buffer, so that a refused write shows here and
    // not unnoticed at closing.
    const bool ok = f && (f << "x") && f.flush();
    // Closed before removal, since Windows does not normally delete a file that is still open.
    f.close();
    std::filesystem::remove(probe, ec);
    return ok ? std::string() : "cannot write into it";
}

bool FolderUsable(const std::string& files, std::ostream& err) {
    if (files.empty()) return true;
    const std::string why = FolderProblem(files);
    if (!why.empty()) err << "vendrix-sim: --watch-files " << files << ": " << why << "\n";
    return why.empty();
}

// Replaces a file of the same name. Follow numbers games from 1 in each run, so a second run into
// the same folder overwrites host-1.vxr.
bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    return f && f.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && f.flush();
}

// Follows what `client` was started on until the battle ends.
int Follow(watch::WatchClient& client, const std::string& what, const std::string& files, std::ostream& out,
           std::ostream& err) {
    // Records of the two sides can arrive mixed, so each side has its own assembler and its own
    // count.
    replay::GameAssembler sides[2];
    int games[2] = {0, 0};
    for (;;) {
        std::vector<watch::Record> recs;
        const auto status = client.Poll(recs);
        // The records are handled before the status is looked at, so a game completed by the last
        // poll is still checked.
        for (const watch::Record& r : recs) {
            const int i = r.side == watch::Side::Host ? 0 : 1;
            const char* side = i == 0 ? "host" : "joiner";
            std::string file, error;
            replay::Replay rep;
            switch (sides[i].Take(r, file, rep, error)) {
            case replay::GameAssembler::Got::Nothing: break;
            // Reported only; the side's later records are still taken.
            case replay::GameAssembler::Got::Rubbish:
                err << "vendrix-sim: the " << side << "'s stream: " << error << "\n";
                break;
            case replay::GameAssembler::Got::Game:
                ++games[i];
                if (!files.empty()) {
                    const std::string path = files + "/" + side + "-" + std::to_string(games[i]) + ".vxr";
                    if (!WriteFile(path, file)) {
                        err << "vendrix-sim: cannot write " << path << "\n";
                        return 2;
                    }
                }
                // The result is not used: a game that differs is reported on `err`, and watching
                // goes on with its own exit status.
                replay_check::Check(rep, std::string(side) + " game " + std::to_string(games[i]), side, out, err);
                break;
            }
        }
        if (status == watch::WatchClient::Status::Failed) {
            err << "vendrix-sim: cannot watch " << what << ": " << client.Failure() << "\n";
            return 1;
        }
        if (status == watch::WatchClient::Status::Ended) {
            err << "vendrix-sim: the battle is over\n";
            return 0;
        }
        // A short rest between polls, so that waiting for records does not keep a processor busy.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

int Watch(const std::string& host, int position, const std::string& files, std::ostream& out, std::ostream& err) {
    if (!FolderUsable(files, err)) return 2;
    // The watch port follows from the battle's TCP port, which depends on the position and on the
    // port base from the environment.
    const int port = watch::WatchPortFor(TcpPortFor(position, PortBaseFromEnvironment()));
    watch::WatchClient client;
    client.Start(host, static_cast<uint16_t>(port));
    return Follow(client, host + " on port " + std::to_string(port), files, out, err);
}

int WatchCode(const std::string& code, const std::string& relay, const std::string& files, std::ostream& out,
              std::ostream& err) {
    if (!FolderUsable(files, err)) return 2;
    // A malformed code is refused before any connection is tried. The normalized form goes to the
    // relay, the display form only into messages.
    const auto normal = relay::NormalizeCode(code);
    if (!normal) {
        err << "vendrix-sim: \"" << code << "\" is not an invite code\n";
        return 2;
    }
    watch::WatchClient client;
    client.StartRelay(relay, *normal);
    return Follow(client, "code " + relay::DisplayCode(*normal) + " through " + relay, files, out, err);
}

}  // namespace vx::sim
