/*
 * Turns elapsed time into whole game ticks, and stretches each pass of the main loop to a minimum
 * length.
 */
#include "platform/power_timer.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace vx {

int PowerTimer::Due(double elapsedSeconds) {
    if (!MayProcess) return 0;
    // FPS divided by the measured frame rate is FPS times the pass duration.
    double gain = elapsedSeconds > kStallSeconds ? 1.0 : FPS * std::max(elapsedSeconds, 0.0);
    double total = carry_ + gain;
    double whole = std::floor(total);
    // At 1.5 ticks a pass, Due gives 1, then 2. Whole ticks above the cap are dropped, not carried
    // over.
    carry_ = total - whole;
    return whole > kMaxTicksPerPass ? kMaxTicksPerPass : static_cast<int>(whole);
}

double PassPacer::EndPass(double minPassSeconds) {
    auto now = Clock::now();
    double sleep = std::max(minPassSeconds, kShortestPassSeconds) - std::chrono::duration<double>(now - last_).count();
    if (sleep > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
        // Read again because a sleep may overrun; the returned pass includes it.
        now = Clock::now();
    }
    double pass = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return pass;
}

}  // namespace vx
