/*
 * Turns the command line into an Options and holds the stop flag and temporary folder that the
 * runs depend on. Parsing goes in stages: the parser fills the fields, the role is settled from
 * what was given, the other options are checked against that role, and a missing seed or data
 * folder is filled in last. main installs the signal handlers only once Parse lets the run go on;
 * from then on the battle loops poll the flag and return by themselves, so destructors still run.
 */
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <iostream>

#include "cli/options.h"
#include "platform/game_paths.h"
#include "platform/tls.h"
#include "runner.h"
#include "vendrix_version.h"

namespace vx::botprog {

int Parse(int argc, char** argv, Options& o) {
    bool solo = false, host = false, local = false, version = false;
    std::string hostOnline, joinCode, relayCa;
    std::string mode;
    cli::Options p("vendrix-bot",
                   {"vendrix-bot --join NAME [--position N] [--level 1|2|3|4] [--games N] [--speed F]",
                    "vendrix-bot --host [--position N] [--mode a|c] [--level 1|2|3|4] [--games N] [--speed F]",
                    "vendrix-bot --host-online RELAY [--public] [--mode a|c] [--level L] [--games N] [--speed F]",
                    "vendrix-bot --join-code CODE --relay RELAY [--level L] [--games N] [--speed F]",
                    "vendrix-bot --solo --mode a|b|c [--level 1|2|3|4] [--start-level N] [--games N] [--seed S]",
                    "vendrix-bot --local --mode a|c [--level 1|2|3|4] [--against 1|2|3|4] [--games N] [--seed S]"},
                   "A computer player: one side of a battle, or games alone as fast as the rules run.");
    // These calls only bind options to variables; argv is first read in p.Parse below. --games,
    // --quit-at-lines and --timeout start at 1, which leaves 0 free to mean "not given" in the
    // checks and the runs. The --speed range keeps a battle's tick, 20000 / speed microseconds,
    // between 200 ms at 0.1 and 200 microseconds at 100.
    p.Flag("--solo", solo, "play alone")
        .Flag("--host", host, "host a battle")
        .Flag("--local", local, "play both sides of a battle here, tick for tick, as fast as they think")
        .Int("--against", o.against, 1, 4, "L", "--local: the other side's strength")
        .Text("--join", o.hostName, "NAME", "join the battle hosted on NAME")
        .Text("--host-online", hostOnline, "RELAY",
              "host a battle through the relay at RELAY (host[:port], tls://host[:port] under TLS); prints its code")
        .Flag("--public", o.publicRoom, "--host-online: list the game on the relay")
        .Text("--join-code", joinCode, "CODE", "join the battle with this invite code, through --relay")
        .Text("--relay", o.relay, "RELAY", "--join-code: the relay (host[:port], or tls://host[:port])")
        .Text("--relay-ca", relayCa, "FILE", "a tls:// relay: trust the certificates in FILE (PEM), not the system's")
        .Int("--position", o.position, 1, 99, "N", "the battle's port position")
        .Choice("--mode", mode, {"a", "b", "c"}, "the game's mode (a host: a or c)")
        .Int("--level", o.level, 1, 4, "L", "the player's strength")
        .Int("--start-level", o.startLevel, 0, 9, "N", "solo: the level to start at")
        .Int("--games", o.games, 1, 1000000, "N", "games to play (a battle: until the connection closes)")
        .Int("--seed", o.seed, 0, 0x7fffffffL, "S", "the game's generator (a battle without it: drawn afresh)")
        .Real("--speed", o.speed, 0.1, 100, "F", "a battle: ticks this many times real time")
        .Int("--quit-at-lines", o.quitAtLines, 1, 1000000, "N", "solo: give a game up at N lines")
        .Int("--timeout", o.timeoutS, 1, 86400, "S", "give up after S seconds")
        .Text("--weights", o.weights, "W0,W1,...", "the evaluation's weights instead of the tuned ones")
        .Text("--battle-weights", o.battleWeights, "A,H,L[,S]",
              "a battle: a garbage line's worth, its rise with the opponent's height, a cleared line's worth"
              " and a clear's score's")
        .Text("--data", o.dataDir, "DIR", "the game folder (the program's own by default)")
        .Text("--replays", o.replaysDir, "DIR", "keep the replays of the games in DIR")
        .Flag("--announce", o.announce, "a battle: the host tells the local network about its game")
        .Flag("--version", version, "show the version and exit");
    if (const int status = p.Parse(argc, argv, std::cout, std::cerr); status >= 0) return status;
    // Answered before the checks below, which would refuse a command line that names no role.
    if (version) {
        std::cout << "vendrix-bot " << VENDRIX_VERSION << "\n";
        return 0;
    }

    const bool online = p.Given("--host-online"), byCode = p.Given("--join-code");
    if (online + byCode) {
        // One comparison covers both cases: --join-code without --relay is refused, and so is
        // --host-online with it, since that option carries the relay's address itself.
        if (p.Given("--relay") != byCode) return p.Refuse("--join-code and --relay go together", std::cerr);
        if (online) o.relay = hostOnline;
        if (byCode) o.hostName = joinCode;
        host = host || online;
    } else if (o.publicRoom || p.Given("--relay") || p.Given("--relay-ca")) {
        return p.Refuse("--public, --relay and --relay-ca are for --host-online and --join-code", std::cerr);
    }
    net::SetTrustedCertificates(relayCa);
    const bool join = p.Given("--join") || byCode;
    // The bools add up as numbers. The first sum wants exactly one role, but --host and
    // --host-online have been merged into host, and --join and --join-code into join. The second
    // sum therefore counts the options as typed: --host with --host-online gives 1 in the first
    // and 2 in the second, and is refused.
    if (solo + host + join + local != 1 || online + byCode + p.Given("--host") + p.Given("--join") > 1)
        return p.Refuse("say one of --solo, --host, --join NAME, --host-online RELAY, --join-code CODE and --local",
                        std::cerr);
    // Local can be the last resort here only because the check above left exactly one of the four
    // set.
    o.role = solo ? Options::Role::Solo : host ? Options::Role::Host : join ? Options::Role::Join : Options::Role::Local;
    if (!local && p.Given("--against")) return p.Refuse("--against is for --local", std::cerr);
    if (local && (p.Given("--speed") || p.Given("--position") || o.announce))
        return p.Refuse("--local takes no --speed, --position or --announce", std::cerr);
    if (join && o.hostName[0] == '-') return p.Refuse("--join needs the host's name", std::cerr);
    // The parser's choices are a, b and c, so this gives 0, 1 or 2; "c" becomes 'c' - 'a' = 2.
    o.mode = mode.empty() ? -1 : mode[0] - 'a';
    o.seedGiven = p.Given("--seed");
    // The mode is the host's choice in a battle (A or C), and a solo run needs one.
    if (solo && o.mode < 0) return p.Refuse("--solo needs --mode a|b|c", std::cerr);
    // An unset mode, -1, passes: both battle runs then play mode 0.
    if ((host || local) && o.mode == 1) return p.Refuse("a battle is played in mode a or c", std::cerr);
    if (join && o.mode >= 0) return p.Refuse("the host chooses the mode", std::cerr);
    if (solo && o.announce) return p.Refuse("--announce is for a battle", std::cerr);
    // Tests values, not Given, so an explicit --start-level 0 passes in a battle, being the same
    // as the default.
    if (!solo && (o.quitAtLines || o.startLevel))
        return p.Refuse("--quit-at-lines and --start-level are for --solo", std::cerr);
    // A battle deals its pieces from the host's generator: without a seed
    // each battle is another, as the program's own hosting is.
    if (!solo && !o.seedGiven) o.seed = std::random_device{}() & 0x7fffffffu;
    // On Linux this link names the running executable, so the folder is found whatever the current
    // directory. The error_code overload reports failure without throwing, and the current
    // directory is used then.
    if (o.dataDir.empty()) {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        o.dataDir = ec ? "." : DataDirBesideExecutable(exe.parent_path().string());
    }
    return -1;
}

namespace {
// A signal handler may interrupt the program at any point, so it does no more than store to this
// type, which the language allows there. Printing and clean-up stay with the loops that read the
// flag.
volatile sig_atomic_t stopSignal = 0;
void OnStopSignal(int) { stopSignal = 1; }
}  // namespace

bool StopRequested() { return stopSignal != 0; }

void CatchStopSignals() {
    // The braces zero sa_flags. Left unset, it could hold a bit such as SA_RESETHAND, and a second
    // Ctrl-C would then end the process before its clean-up.
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

// mkdtemp writes the final name over the X's in templ itself, so path_ is taken from it
// afterwards. On failure path_ stays empty, which Session tests before using the folder.
ScratchDir::ScratchDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "vendrix-bot-XXXXXX").string();
    if (mkdtemp(templ.data())) path_ = templ;
}

// The error_code overload keeps a failed removal from throwing out of a destructor.
ScratchDir::~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace vx::botprog
