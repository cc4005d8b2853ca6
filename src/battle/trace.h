// An opt-in record of a battle for tests that watch two programs play: the
// pieces each game takes from the shared sequence and the messages sent and
// received. Written only when VENDRIX_TRACE names a file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "core/names.h"
#include "core/state_fwd.h"

namespace vx {

class BattleTrace {
public:
    // The trace named by VENDRIX_TRACE, or nullptr when it is not set or
    // the file cannot be created, which is then said on stderr.
    static std::unique_ptr<BattleTrace> FromEnvironment();
    // nullptr when the file cannot be created; `problem` (when given) says why.
    static std::unique_ptr<BattleTrace> Open(const std::string& path, std::string* problem = nullptr);
    ~BattleTrace();
    BattleTrace(const BattleTrace&) = delete;
    BattleTrace& operator=(const BattleTrace&) = delete;

    // Call after every logic tick. Lines (each flushed at once, so a program
    // that is killed leaves a complete record):
    //   "screen <name>"           ScreenState, when it changed
    //   "hover <item>"            the options item under the pointer, when it changed
    //   "pointer <x> <y>"         where the options screen's pointer is, when it moved
    //   "sent <message>"          what this tick's exchange sent
    //   "recv <message>"          CurrentMessage, when it is not "none"
    //   "piece <index> <kind>"    an entry of PieceSequence taken by a game
    void AfterTick(const State& st);

private:
    explicit BattleTrace(std::FILE* f) : file_(f) {}
    void Line(const std::string& text);

    std::FILE* file_;
    int32_t lastIndex_ = -1;
    std::optional<Screen> lastScreen_;  // none before the first tick
    Item lastHover_ = item::None;
    int32_t lastMouseX_ = -1, lastMouseY_ = -1;
};

}  // namespace vx
