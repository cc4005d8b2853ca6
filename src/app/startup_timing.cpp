/*
 * Measures the time from a given start point to the first occurrence of a named event, printing
 * only when the environment asks for it.
 */
#include "app/startup_timing.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace vx::timing {
namespace {

bool Enabled() {
    static const bool on = [] {
        const char* v = std::getenv("VENDRIX_TIMING");
        return v && std::strcmp(v, "1") == 0;
    }();
    return on;
}

Clock::time_point startPressed;

}  // namespace

Clock::time_point ProcessStart() {
    // The first call fixes the time, so it has to come early in the program.
    static const Clock::time_point t = Clock::now();
    return t;
}

void NoteStart() { startPressed = Clock::now(); }
Clock::time_point StartPressedAt() { return startPressed; }

void FirstTime(const char* name, Clock::time_point since) {
    static std::set<std::string> seen;
    // With timing off, the name is not even recorded.
    if (!Enabled() || !seen.insert(name).second) return;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - since).count();
    std::fprintf(stderr, "vendrix: timing %s-ms %.1f\n", name, ms);
}

}  // namespace vx::timing
