// The fixed-rate timer: how many logic ticks a pass of the main loop owes to
// keep FPS ticks a second. Pure C++: the caller measures the passes, so the
// rule can be checked without a clock.
#pragma once

#include <chrono>

namespace vx {

class PowerTimer {
public:
    int FPS = 50;
    bool MayProcess = true;

    // Catch-up cap: after a stall the game runs at most this many ticks in
    // one pass rather than racing through the backlog.
    static constexpr int kMaxTicksPerPass = 8;
    // A pass longer than this is treated as a stall (a dragged window, a
    // suspended machine): it earns one tick, not a burst.
    static constexpr double kStallSeconds = 2.0;

    // The ticks the coming pass runs, `elapsedSeconds` being how long the
    // previous pass took; the fraction is carried to the next pass. None
    // while MayProcess is off, and the time off earns no backlog.
    int Due(double elapsedSeconds);

    // The tick fraction carried to the next pass (0 <= value < 1).
    double Carry() const { return carry_; }
    // How long after the start of the coming pass's measured time its
    // first tick falls due. Drawing more often than that only shows the
    // same picture again.
    // A microsecond past the exact time, so that rounding cannot leave the
    // accumulator a hair short of the tick.
    double SecondsToNextTick() const { return (1.0 - carry_) / FPS + 1e-6; }

private:
    double carry_ = 0.0;
};

// The shortest pass of a window drawn at the display's pace. With vsync the
// present call already waits for the display; the floor of 75 passes a
// second stays out of the way of a 60 Hz display and catches drivers that
// claim vsync but return at once (software GL does). Without vsync,
// `passesPerSecond`.
inline double ShortestPassSeconds(bool vsync, double passesPerSecond = 60.0) {
    return vsync ? 1.0 / 75.0 : 1.0 / passesPerSecond;
}

// The desktop's pacing between passes, which keeps the loop from spinning a
// core; a browser paces its frame callback itself and needs none.
class PassPacer {
public:
    using Clock = std::chrono::steady_clock;

    // Marks the end of a pass: sleeps until it has lasted `minPassSeconds`
    // (though never less than kShortestPassSeconds, so that a due time of
    // nought cannot spin) and returns how long the whole pass took, sleep
    // included (the timer's elapsed time).
    double EndPass(double minPassSeconds);

    static constexpr double kShortestPassSeconds = 0.002;

private:
    Clock::time_point last_ = Clock::now();
};

}  // namespace vx
