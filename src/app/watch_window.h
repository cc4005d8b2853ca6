// vendrix --watch NAME, or Watch in the launcher: a battle hosted on NAME in
// a window of its own: one scoreboard over both sides, the sides side by
// side, each drawn by the game's own drawing, a banner for each game's
// winner, silent until the watcher presses M.
#pragma once

#include <memory>
#include <string>

#include "app/main_loop.h"
#include "platform/sdl_ui.h"

namespace vx {

class WatchWindow : public LoopWindow {
public:
    // Connects and opens the window, or says why not (then it is Done at once).
    // With `relay`, `host` is the battle's invite code on that relay.
    WatchWindow(const std::string& host, int position, const std::string& programDir, const std::string& saveDir,
                SdlUi& ui, const std::string& relay = {});
    ~WatchWindow() override;

    bool Event(const SDL_Event& e) override;
    void BeginPass(double elapsedSeconds, PowerTimer& timer) override;
    // One tick of each side, or the game so far of a side far behind.
    void Tick() override;
    void Draw() override;
    bool Done() const override { return status_ >= 0; }

    // Once done: 0 once the window is closed (the end of the battle stays
    // on it until then), 1 when the host cannot be watched (said in a message).
    int Status() const { return status_; }
    // Once the battle is over, its tally in words ("" before).
    const std::string& Result() const { return resultText_; }

private:
    // The resizable window, its renderer and the fields' pictures; false
    // (said in a message) when there is none.
    bool OpenWindow();
    void End(int status);
    // Once a tick: a side's tally that grew names the winner of the game
    // that just ended, for the banner.
    void NoteWinner();

    static constexpr int kBannerTicks = 250;

    // A late watcher plays the game so far at this many ticks a pass, undrawn.
    static constexpr int kCatchUpTicks = 500;

    struct Parts;
    std::unique_ptr<Parts> p_;
    std::string host_;
    SdlUi& ui_;
    std::string statusText_, resultText_;
    bool over_ = false;
    int wins_[2] = {0, 0};
    int winner_ = -1;
    int bannerTicks_ = 0;
    int status_ = -1;
};

}  // namespace vx
