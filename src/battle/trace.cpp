/*
 * Turns the game state into a text log, one line per observation. FromEnvironment or Open yields
 * the object, which owns the open file; AfterTick then compares the state with the values
 * remembered from earlier ticks and hands what is new to Line. Messages are not compared, so the
 * same one on two ticks is written twice.
 */
#include "battle/trace.h"
#include "core/rules.h"
#include "core/state.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "battle/protocol.h"

namespace vx {


std::unique_ptr<BattleTrace> BattleTrace::FromEnvironment() {
    const char* path = std::getenv("VENDRIX_TRACE");
    if (!path || !*path) return nullptr;
    std::string problem;
    auto trace = Open(path, &problem);
    if (!trace) std::fprintf(stderr, "vendrix: %s (named by VENDRIX_TRACE); no trace is kept\n", problem.c_str());
    return trace;
}

std::unique_ptr<BattleTrace> BattleTrace::Open(const std::string& path, std::string* problem) {
    // Mode "w" empties an existing file, so programs running side by side need separate paths.
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        if (problem) *problem = "Cannot write the trace file \"" + path + "\": " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<BattleTrace>(new BattleTrace(f));
}

// Open constructs the object only with an opened file, so file_ is not null here.
BattleTrace::~BattleTrace() { std::fclose(file_); }

void BattleTrace::Line(const std::string& text) {
    std::fputs(text.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

void BattleTrace::AfterTick(const State& st) {
    const BattleState& bt = st.battle;
    if (st.frame.ScreenState != lastScreen_) {
        lastScreen_ = st.frame.ScreenState;
        Line(std::string("screen ") + Name(st.frame.ScreenState));
    }
    // Lets a test that steers the drawn pointer see where it is.
    if (st.frame.ScreenState == screen::Options && st.menu.HoveredItem != lastHover_) {
        lastHover_ = st.menu.HoveredItem;
        Line(std::string("hover ") + Name(lastHover_));
    }
    if (st.frame.ScreenState == screen::Options && (st.menu.MouseX != lastMouseX_ || st.menu.MouseY != lastMouseY_)) {
        lastMouseX_ = st.menu.MouseX;
        lastMouseY_ = st.menu.MouseY;
        Line("pointer " + std::to_string(lastMouseX_) + " " + std::to_string(lastMouseY_));
    }
    if (bt.SentThisTick) Line("sent " + bt.LastSent);
    if (bt.CurrentMessage != kNoMessage) Line("recv " + bt.CurrentMessage);

    // Pieces are taken only by a running game (its set-up included); the
    // options screen setting the index back to 1 takes none.
    const int32_t index = bt.SequenceIndex;
    // lastIndex_ starts at -1, which fails this test, so the first tick only records the index.
    const auto inRange = [](int32_t i) { return i >= 1 && i <= kLastSequenceIndex; };
    if (st.frame.ScreenState == screen::Maingame && inRange(lastIndex_) && inRange(index) &&
        index != lastIndex_) {
        // The old index is written and the new one is not: 3 to 5 gives pieces 3 and 4. Past
        // kLastSequenceIndex it wraps to 1. Both ends being in range guarantees the loop stops.
        for (int32_t i = lastIndex_; i != index; i = i == kLastSequenceIndex ? 1 : i + 1)
            Line("piece " + std::to_string(i) + " " + std::to_string(bt.PieceSequence[i]));
    }
    // Updated on every screen, so a reset outside the game is not later mistaken for pieces taken.
    lastIndex_ = index;
}

}  // namespace vx
