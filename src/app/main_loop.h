// The one loop of the program, a pass at a time: the window's events, the
// logic ticks it owes (50 a second, at most 8 in a pass), its drawing and
// present. Every window runs in it: the launcher, the game, a replay, a
// watched battle. A pass never waits for anything, so that a browser can
// call it from its own frame callback; the desktop's sleep between passes
// is RunOnDesktop's alone.
#pragma once

#include <SDL.h>

#include <functional>

#include "platform/power_timer.h"

namespace vx {

class LoopWindow {
public:
    virtual ~LoopWindow() = default;

    // One event of the pass; false leaves the rest in the queue for the
    // next pass.
    virtual bool Event(const SDL_Event& e) = 0;
    // After the events, before the ticks: the pass's own work (connections,
    // a dialog's timer) and what the timer may do this pass (MayProcess,
    // FPS). `elapsedSeconds` is how long the previous pass took.
    virtual void BeginPass(double elapsedSeconds, PowerTimer& timer) = 0;
    // One logic tick.
    virtual void Tick() = 0;
    // Checked before each tick: a tick may hold the rest of the pass's.
    virtual bool MayTick() const { return true; }
    // Once a pass, after the ticks: draw and present (or leave the picture
    // as it is, when nothing has changed).
    virtual void Draw() = 0;
    // The window has finished: no more of this pass, and the loop goes on
    // with the next window.
    virtual bool Done() const = 0;

    // Pacing, for the desktop's caller. A window whose picture only changes
    // with a tick wakes when the next one is due; otherwise, and while its
    // ticks are held, after this long.
    virtual bool PacedByTicks() const { return true; }
    virtual double ShortestPassSeconds() const { return vx::ShortestPassSeconds(false); }
};

class MainLoop {
public:
    // `next` gives the first window and, each time one is done, the one
    // after it; null ends the loop. `poll` reads the event queue
    // (SDL_PollEvent).
    explicit MainLoop(std::function<LoopWindow*()> next, std::function<bool(SDL_Event&)> poll = nullptr);

    // One pass; false once no window is left.
    bool Pass(double elapsedSeconds);
    // How long the coming pass should last at the least.
    double SecondsToNextPass() const;

private:
    void NextWindow();

    std::function<LoopWindow*()> next_;
    std::function<bool(SDL_Event&)> poll_;
    LoopWindow* window_ = nullptr;
    PowerTimer timer_;
    // The pass after a change of window counts from nought: opening a
    // window is not time its ticks are owed.
    bool fresh_ = true;
};

// Passes until the loop ends, sleeping between them as the window's pace asks.
void RunOnDesktop(MainLoop& loop);

}  // namespace vx
