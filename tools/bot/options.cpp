#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/game_paths.h"
#include "runner.h"

namespace vx::botprog {

const char* const kUsage =
    "usage: vendrix-bot --join NAME [--position N] [--level 1|2|3] [--games N] [--speed F]\n"
    "       vendrix-bot --host [--position N] [--mode a|c] [--level 1|2|3] [--games N] [--speed F]\n"
    "       vendrix-bot --solo --mode a|b|c [--level 1|2|3] [--start-level N] [--games N] [--seed S]\n"
    "options for every role: [--data DIR] [--weights W0,W1,...] [--timeout S];\n"
    "battle only: [--announce] (the host tells the local network about its game)\n"
    "solo only: [--quit-at-lines N] (gives a game up at N lines)\n";

namespace {

bool Int(const char* s, long lo, long hi, long& v) {
    char* end = nullptr;
    errno = 0;
    v = std::strtol(s, &end, 10);
    return errno == 0 && end != s && *end == '\0' && v >= lo && v <= hi;
}

}  // namespace

bool Parse(int argc, char** argv, Options& o) {
    if (argc < 2) return false;
    const std::string role = argv[1];
    int i = 2;
    if (role == "--solo") {
        o.role = Options::Role::Solo;
    } else if (role == "--host") {
        o.role = Options::Role::Host;
    } else if (role == "--join" && argc >= 3) {
        o.role = Options::Role::Join;
        o.hostName = argv[i++];
        if (o.hostName.empty() || o.hostName[0] == '-') return false;
    } else {
        return false;
    }
    long v = 0;
    for (; i < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--announce" && o.role != Options::Role::Solo) {
            o.announce = true;
            --i;  // it takes no value
            continue;
        }
        if (i + 1 >= argc) return false;
        const char* val = argv[i + 1];
        if (flag == "--position" && Int(val, 1, 99, v)) o.position = static_cast<int>(v);
        else if (flag == "--level" && Int(val, 1, 3, v)) o.level = static_cast<int>(v);
        else if (flag == "--start-level" && Int(val, 0, 9, v)) o.startLevel = static_cast<int>(v);
        else if (flag == "--games" && Int(val, 1, 1000000, v)) o.games = static_cast<int>(v);
        else if (flag == "--seed" && Int(val, 0, 0x7fffffffL, v)) o.seed = static_cast<uint64_t>(v), o.seedGiven = true;
        else if (flag == "--quit-at-lines" && Int(val, 1, 1000000, v)) o.quitAtLines = static_cast<int>(v);
        else if (flag == "--timeout" && Int(val, 1, 86400, v)) o.timeoutS = static_cast<int>(v);
        else if (flag == "--mode" && std::strlen(val) == 1 && std::strchr("abc", val[0])) o.mode = val[0] - 'a';
        else if (flag == "--speed") {
            char* end = nullptr;
            o.speed = std::strtod(val, &end);
            if (end == val || *end != '\0' || !(o.speed >= 0.1 && o.speed <= 100)) return false;
        } else if (flag == "--weights") o.weights = val;
        else if (flag == "--data") o.dataDir = val;
        else return false;
    }
    // The mode is the host's choice in a battle (A or C), and a solo run needs one.
    if (o.role == Options::Role::Solo && o.mode < 0) return false;
    if (o.role == Options::Role::Host && o.mode == 1) return false;
    if (o.role == Options::Role::Join && o.mode >= 0) return false;
    if (o.role != Options::Role::Solo && (o.quitAtLines || o.startLevel || o.seedGiven)) return false;
    if (o.dataDir.empty()) {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        o.dataDir = ec ? "." : DataDirBesideExecutable(exe.parent_path().string());
    }
    return true;
}

namespace {
volatile sig_atomic_t stopSignal = 0;
void OnStopSignal(int) { stopSignal = 1; }
}  // namespace

bool StopRequested() { return stopSignal != 0; }

void CatchStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

ScratchDir::ScratchDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "vendrix-bot-XXXXXX").string();
    if (mkdtemp(templ.data())) path_ = templ;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace vx::botprog
