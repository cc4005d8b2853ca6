// The fixed-rate timer: the drawing step once per pass of the main loop, the
// logic step as often as it takes to keep FPS ticks a second. Pure C++: the
// caller measures the passes, so the rule can be checked without a clock.
#pragma once

#include <chrono>
#include <functional>

namespace vx {

class PowerTimer {
public:
    int FPS = 50;
    bool MayProcess = true;
    bool MayRender = true;
    std::function<void()> OnProcess;
    std::function<void()> OnRender;

    // Catch-up cap: after a stall the game runs at most this many ticks in
    // one pass rather than racing through the backlog.
    static constexpr int kMaxTicksPerPass = 8;
    // A pass longer than this is treated as a stall (a dragged window, a
    // suspended machine): it earns one tick, not a burst.
    static constexpr double kStallSeconds = 2.0;

    // One pass of the loop; `elapsedSeconds` is how long the previous pass
    // took. Calls OnRender once, then OnProcess n times; returns n.
    int Pass(double elapsedSeconds);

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

// Keeps the loop from spinning a core. With vsync the present call already
// waits for the display; the floor of 75 passes a second stays out of the
// way of a 60 Hz display and catches drivers that claim vsync but return at
// once (software GL does). Without vsync the loop sleeps to ~60 passes/s,
// or, given the time to the next logic tick, until that tick is due.
class PassPacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit PassPacer(bool vsync, double passesPerSecond = 60.0) : vsync_(vsync), rate_(passesPerSecond) {}
    void SetVsync(bool vsync) { vsync_ = vsync; }
    // Passes a second without vsync (a dialog's 10 ms timer wants 100).
    void SetRate(double passesPerSecond) { rate_ = passesPerSecond; }

    // The shortest a pass may take.
    double MinPassSeconds() const { return vsync_ ? 1.0 / 75.0 : 1.0 / rate_; }
    // How long to sleep after a pass that has taken `passSeconds` so far.
    double SleepSeconds(double passSeconds) const {
        double rest = MinPassSeconds() - passSeconds;
        return rest > 0 ? rest : 0.0;
    }

    // Marks the end of a pass: sleeps if it was short and returns how long
    // the whole pass took, sleep included (the timer's elapsed time).
    double EndPass() { return EndPass(MinPassSeconds()); }
    // The same with the shortest pass given, though never below
    // kShortestPassSeconds, so that a due time of nought cannot spin.
    double EndPass(double minPassSeconds);

    static constexpr double kShortestPassSeconds = 0.002;

private:
    bool vsync_;
    double rate_;
    Clock::time_point last_ = Clock::now();
};

}  // namespace vx
