#include "app/computer_opponent.h"

#include <unistd.h>

namespace vx {

namespace {

constexpr const char* kProgram = "vendrix-bot";

// The status line has room for a short reason: the program's name, not the
// folder it was looked for in.
std::string WithoutFolder(std::string text, const std::string& path) {
    for (size_t at; (at = text.find(path)) != std::string::npos;) text.replace(at, path.size(), kProgram);
    return text;
}

}  // namespace

std::string ComputerOpponent::Start(int position, int strength) {
    const std::string folder = OwnExecutableFolder();
    if (folder.empty()) return "cannot find this program's folder";
    const std::string program = folder + "/" + kProgram;
    if (access(program.c_str(), F_OK) != 0) return std::string(kProgram) + " is missing";
    // No --games: it plays until this game closes the connection.
    return WithoutFolder(child_.Start({program, "--join", "localhost", "--position", std::to_string(position),
                                       "--level", std::to_string(strength), "--data", dataDir_}),
                         program);
}

bool ComputerOpponent::Ended(std::string& why) {
    if (!child_.Ended(why)) return false;
    // "ended with status 1: vendrix-bot: no connection: ..." says the name twice.
    const std::string repeated = std::string(": ") + kProgram + ": ";
    if (const size_t at = why.find(repeated); at != std::string::npos) why.replace(at, repeated.size(), ": ");
    return true;
}

}  // namespace vx
