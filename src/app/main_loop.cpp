/*
 * Takes one window at a time through events, its own pass work, owed ticks and drawing, asking
 * before each step whether it is done and moving to its successor at the end of the pass.
 */
#include "app/main_loop.h"

#include <utility>

namespace vx {

MainLoop::MainLoop(std::function<LoopWindow*()> next, std::function<bool(SDL_Event&)> poll)
    : next_(std::move(next)), poll_(std::move(poll)) {
    if (!poll_) poll_ = [](SDL_Event& e) { return SDL_PollEvent(&e) != 0; };
    NextWindow();
}

void MainLoop::NextWindow() {
    // A window may be finished before its first pass (it could not open).
    do window_ = next_ ? next_() : nullptr;
    while (window_ && window_->Done());
    // A fresh timer keeps the last window's settings, such as MayProcess, from reaching the next.
    timer_ = PowerTimer{};
    fresh_ = true;
}

bool MainLoop::Pass(double elapsedSeconds) {
    if (!window_) return false;
    if (fresh_) elapsedSeconds = 0;
    fresh_ = false;
    LoopWindow& w = *window_;

    SDL_Event e;
    // Done is asked before polling, so events behind the one that finished a window stay queued
    // for its successor.
    while (!w.Done() && poll_(e))
        if (!w.Event(e)) break;
    if (!w.Done()) w.BeginPass(elapsedSeconds, timer_);
    if (!w.Done()) {
        const int n = timer_.Due(elapsedSeconds);
        for (int i = 0; i < n && w.MayTick() && !w.Done(); ++i) w.Tick();
    }
    if (!w.Done()) w.Draw();
    // next_ may destroy the finished window, so w must not be used after this.
    if (w.Done()) NextWindow();
    return window_ != nullptr;
}

double MainLoop::SecondsToNextPass() const {
    if (!window_) return 0;
    if (window_->PacedByTicks() && timer_.MayProcess && window_->MayTick()) return timer_.SecondsToNextTick();
    return window_->ShortestPassSeconds();
}

void RunOnDesktop(MainLoop& loop) {
    PassPacer pacer;
    double elapsed = 0;
    while (loop.Pass(elapsed)) elapsed = pacer.EndPass(loop.SecondsToNextPass());
}

}  // namespace vx
