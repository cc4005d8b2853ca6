// The launcher dialog's window in the main loop: its events and its 10 ms
// timer, the game form's ticks behind it (they run from the first moment
// on), and a picture drawn only when something may have changed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/launcher/launcher.h"
#include "app/main_loop.h"
#include "platform/sdl_ui.h"

namespace vx {

class GamesOnNetwork;
class LauncherView;

enum class LauncherOutcome { Running, Started, Closed, NoWindow, Replay, Watch };

class LauncherWindow : public LoopWindow {
public:
    // Opens the window (NoWindow, said in a message, when it cannot be).
    // `gameTick` is one tick of the game form behind the dialog; `games`,
    // when given, is the list of games on the network.
    LauncherWindow(TForm2& form, SdlUi& ui, const std::string& programDir, std::function<void()> gameTick,
                   GamesOnNetwork* games = nullptr);
    ~LauncherWindow() override;

    bool Event(const SDL_Event& e) override;
    void BeginPass(double elapsedSeconds, PowerTimer& timer) override;
    void Tick() override { gameTick_(); }
    bool MayTick() const override;
    void Draw() override;
    bool Done() const override { return outcome_ != LauncherOutcome::Running; }
    // A dialog needs no more than 30 pictures a second, vsync or not.
    bool PacedByTicks() const override { return false; }
    double ShortestPassSeconds() const override { return 1.0 / 30; }

    // Started once START has run (the window is gone again once this window
    // is), Replay when a replay is chosen (form.ReplayToWatch), Watch when a
    // battle to watch is (form.WatchHost), or Closed.
    LauncherOutcome Outcome() const { return outcome_; }

private:
    void CheckOutcome();

    TForm2& form_;
    SdlUi& ui_;
    std::function<void()> gameTick_;
    GamesOnNetwork* games_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<LauncherView> view_;
    LauncherOutcome outcome_ = LauncherOutcome::Running;

    // This pass's events.
    bool keyReleased_ = false, input_ = false, button_ = false;
    SDL_Point buttonAt_{};
    double timerDue_ = 0;
    int framesToDraw_;
    double sinceDrawn_ = 0;
};

}  // namespace vx
