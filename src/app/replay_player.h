// `vendrix --replay FILE`, or a replay chosen in the launcher: the game
// window ("Window Full") plays a recorded game again under a plate that says
// so. Space pauses, Up and Down change the speed, the right arrow plays four
// times faster while held, End skips to the game's last seconds, Escape or
// closing the window ends it.
#pragma once

#include <memory>
#include <string>

#include "app/main_loop.h"
#include "platform/sdl_ui.h"
#include "presentation/playback_plate.h"

namespace vx {

class ReplayWindow : public LoopWindow {
public:
    // Opens the window, or says why not (then it is Done at once). SDL's
    // video is already started.
    ReplayWindow(const std::string& file, const std::string& programDir, const std::string& saveDir, SdlUi& ui);
    ~ReplayWindow() override;

    bool Event(const SDL_Event& e) override;
    void BeginPass(double elapsedSeconds, PowerTimer& timer) override;
    void Tick() override;
    void Draw() override;
    bool Done() const override { return status_ >= 0; }
    double ShortestPassSeconds() const override;

    // Once done, the program's exit status: 0 once the game has been shown
    // (or ended early by the viewer), 3 when it played differently from its
    // record (said in a message), 2 for a file that cannot be played, 1 when
    // the window could not be opened.
    int Status() const { return status_; }

private:
    void Finish();

    struct Parts;
    std::unique_ptr<Parts> p_;
    std::string file_;
    SdlUi& ui_;
    PlaybackSpeed speed_;
    bool paused_ = false;
    bool held_ = false;  // the right arrow
    bool skip_ = false;
    bool over_ = false;
    bool quit_ = false;
    int status_ = -1;
};

}  // namespace vx
