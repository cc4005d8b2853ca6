#include "app/computer_opponent.h"

namespace vx {

std::string ComputerOpponent::Start(int position, int strength) {
    const std::string folder = OwnExecutableFolder();
    if (folder.empty()) return "cannot find this program's folder";
    // No --games: it plays until this game closes the connection.
    return child_.Start({folder + "/vendrix-bot", "--join", "localhost", "--position", std::to_string(position),
                         "--level", std::to_string(strength), "--data", dataDir_});
}

}  // namespace vx
