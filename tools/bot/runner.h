// The parts of vendrix-bot: its options, and the two ways it plays (alone,
// as fast as the rules run, or one side of a battle in real time).
#pragma once

#include <cstdint>
#include <string>

#include "bot/evaluate.h"

namespace vx::botprog {

struct Options {
    enum class Role { Solo, Host, Join, Local } role = Role::Solo;
    std::string hostName;
    int position = 47;
    int mode = -1;         // 0 A, 1 B, 2 C; -1 unset
    int level = 3;         // strength
    int against = 3;       // --local: the other side's strength
    int startLevel = 0;
    int games = 0;         // 0: until the connection closes (solo: 1)
    uint64_t seed = 1;
    bool seedGiven = false;
    double speed = 1.0;
    int quitAtLines = 0;   // solo: give a game up at this many lines
    std::string weights;   // "w0,w1,..." instead of the tuned ones
    std::string battleWeights;  // "attack,atHeight,lines[,score]" instead of the chosen ones
    std::string dataDir;   // default: the program's own folder
    int timeoutS = 0;      // 0: none
    std::string replaysDir;  // where the games' replays are kept ("": a scratch folder)
    // Off unless asked: test runs that play on this computer stay off the network.
    bool announce = false;
    // Through a relay (host[:port]): a host asks it for a room, a joiner's
    // hostName is the invite code.
    std::string relay;
    bool publicRoom = false;
};

// Reads the command line: -1 to go on, else the status to end with (0
// after --help, 2 after a refusal, both already printed).
int Parse(int argc, char** argv, Options& o);

// A private folder for what the game form saves (keys, high scores), so
// that the player's own files are never touched; removed on destruction.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// SIGTERM or SIGINT arrived: the runs stop at their next tick and clean up.
bool StopRequested();
void CatchStopSignals();

int RunSolo(const Options& o);
int RunBattle(const Options& o);
// Both sides of a battle here, this side hosting (--local).
int RunLocalBattle(const Options& o);

}  // namespace vx::botprog
