// The build's generated game folder, as the data tests read it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace vx::test {

inline const std::string kGameDir = VX_GAME_DIR;
inline const std::string kGfxDir = kGameDir + "/gfx";

// The graphics set folders under gfx, in name order.
inline std::vector<std::string> SetFolders() {
    std::vector<std::string> sets;
    for (const auto& e : std::filesystem::directory_iterator(kGfxDir))
        if (e.is_directory()) sets.push_back(e.path().filename().string());
    std::sort(sets.begin(), sets.end());
    return sets;
}

}  // namespace vx::test
