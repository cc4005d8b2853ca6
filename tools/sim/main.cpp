// vendrix-sim SCENARIO.json: plays one scripted game headless and prints the
// state after the ticks the scenario asks for, one JSON object per line;
// with --replay it checks a recorded game instead, and with --discover it
// lists the games it hears on the local network.
#include <fstream>
#include <iostream>

#include "cli/options.h"
#include "discover.h"
#include "replay_check.h"
#include "scenario.h"
#include "stats_report.h"
#include "list_online.h"
#include "platform/tls.h"
#include "watch.h"

namespace {

// Returns 0 after a full run and 2 when the file cannot be read, is not usable JSON or is refused
// as a scenario. The json exception caught here is the library's base class, so a value of the
// wrong type ends up there as well as a syntax error.
int RunScenarioFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        std::cerr << "vendrix-sim: cannot read " << path << "\n";
        return 2;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(file);
        const vx::sim::Scenario sc = vx::sim::ParseScenario(j);
        // From here on, output through C stdio would no longer keep its order with std::cout, so
        // the scenario's output should stay on the stream it is given.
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

}  // namespace

// Parses the options, then tries one kind of run after another; the first that matches returns, so
// the order of the tests matters. Each of the later tests relies on the earlier ones having
// returned.
int main(int argc, char** argv) {
    std::string replay;
    std::vector<std::string> files;
    bool discover = false, stats = false, listOnline = false;
    std::string watchHost, watchFiles, rerecord, watchCode, relay, relayCa;
    int position = 47;
    double seconds = 2;
    vx::cli::Options o("vendrix-sim",
                       {"vendrix-sim SCENARIO.json", "vendrix-sim --replay FILE [--stats]", "vendrix-sim --replay FILE --rerecord OUT",
                        "vendrix-sim --stats FILE|FOLDER...",
                        "vendrix-sim --discover [--seconds S]", "vendrix-sim --watch NAME [--position N]",
                        "vendrix-sim --watch-code CODE --relay HOST[:PORT]", "vendrix-sim --list-online --relay HOST[:PORT]"},
                       "Plays a scripted game headless, checks a recorded one, or lists the games on the network.");
    o.Text("--replay", replay, "FILE", "play a recorded game again and compare it with its record")
        .Text("--rerecord", rerecord, "OUT", "--replay: record its game anew from its input, by this program, into OUT")
        .Flag("--stats", stats, "the numbers of the game as JSON (several files or folders: a line per game)")
        .Flag("--discover", discover, "list the games heard on the local network, a JSON line each")
        .Text("--watch", watchHost, "NAME", "follow the battle hosted on NAME, a JSON line per side and game")
        .Int("--position", position, 1, 99, "N", "--watch: the battle's port position (47)")
        .Text("--watch-code", watchCode, "CODE", "follow the battle with this invite code, through --relay")
        .Flag("--list-online", listOnline, "list the public games of --relay, a JSON line each")
        .Text("--relay", relay, "HOST[:PORT]", "--watch-code, --list-online: the relay (tls://HOST[:PORT] under TLS)")
        .Text("--relay-ca", relayCa, "FILE", "a tls:// relay: trust the certificates in FILE (PEM), not the system's")
        .Text("--watch-files", watchFiles, "DIR", "--watch: also write each watched game's replay into DIR")
        .Real("--seconds", seconds, 0.001, 3600, "S", "--discover: listen this long (2)")
        .Operands(files, "SCENARIO.json", 0, 1000000);
    // A status of 0 or more is the exit status and ends the program here; a negative one means go
    // on.
    if (const int status = o.Parse(argc, argv, std::cout, std::cerr); status >= 0) return status;
    if (o.Given("--relay-ca") && !o.Given("--relay")) return o.Refuse("--relay-ca goes with --relay", std::cerr);
    // Has to come before the branches that connect to a relay.
    vx::net::SetTrustedCertificates(relayCa);

    // Tested before the pairing of --watch-code and --relay below, which would refuse
    // --list-online --relay HOST because no code is given.
    if (listOnline) {
        if (relay.empty()) return o.Refuse("--list-online needs --relay", std::cerr);
        if (o.Given("--watch-code") || o.Given("--watch") || discover || stats || !replay.empty() || !files.empty())
            return o.Refuse("--list-online goes alone", std::cerr);
        return vx::sim::ListOnline(relay, std::cout, std::cerr);
    }
    // True when exactly one of the two is given, so a stray --relay beside a scenario is refused
    // too.
    if (o.Given("--watch-code") != o.Given("--relay")) return o.Refuse("--watch-code and --relay go together", std::cerr);
    if (o.Given("--watch-code")) {
        if (o.Given("--watch") || discover || stats || !replay.empty() || !files.empty())
            return o.Refuse("--watch-code goes alone", std::cerr);
        return vx::sim::WatchCode(watchCode, relay, watchFiles, std::cout, std::cerr);
    }
    if (o.Given("--watch")) {
        if (discover || stats || !replay.empty() || !files.empty()) return o.Refuse("--watch goes alone", std::cerr);
        return vx::sim::Watch(watchHost, position, watchFiles, std::cout, std::cerr);
    }
    // Has to come before the plain --replay case at the end, which would check the recording and
    // ignore OUT.
    if (o.Given("--rerecord")) {
        if (replay.empty() || discover || stats || !files.empty()) return o.Refuse("--rerecord goes with --replay FILE alone", std::cerr);
        return vx::sim::RerecordReplay(replay, rerecord, std::cerr);
    }
    if (discover && replay.empty() && files.empty()) return vx::sim::Discover(seconds, std::cout, std::cerr);
    // Reached only when --discover came with a replay or with files.
    if (discover) return o.Refuse("--discover goes alone", std::cerr);
    // The flag tells the two forms apart: --replay F --stats passes true with the one file,
    // --stats F passes false with the operands, even when there is just one.
    if (stats && !replay.empty() && files.empty()) return vx::sim::PrintStats({replay}, true, std::cout, std::cerr);
    if (stats && replay.empty() && !files.empty()) return vx::sim::PrintStats(files, false, std::cout, std::cerr);
    // What is left is --stats with both a replay and files, or with neither.
    if (stats) return o.Refuse("--stats wants --replay FILE or files and folders", std::cerr);
    if (!replay.empty() && files.empty()) return vx::sim::CheckReplay(replay, std::cout, std::cerr);
    if (replay.empty() && files.size() == 1) return RunScenarioFile(files[0]);
    // With no arguments this says "missing SCENARIO.json", with two files "one scenario at a
    // time", and with --replay F and a further file "--replay plays one file alone".
    return o.Refuse(replay.empty() ? (files.empty() ? "missing SCENARIO.json" : "one scenario at a time")
                                   : "--replay plays one file alone",
                    std::cerr);
}
