// The run after the start-up checks, as the windows that follow one another
// in the main loop: the launcher, and from it a replay or a watched battle
// (then the launcher again) or, on START, the game; or, from the command
// line, a replay or a watched battle alone.
#pragma once

#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/main_loop.h"
#include "platform/sdl_ui.h"

namespace vx {

class Program {
public:
    Program(const CommandLine& cl, std::string programDir, std::string saveDir, SdlUi& ui);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The window that follows the one just done (the first, on the first
    // call); null once the run is over. Each is gone when the next is asked.
    LoopWindow* Next();
    // The program's exit status once the run is over.
    int Status() const { return status_; }

private:
    struct Play;
    enum class Stage { Begin, Launcher, Replay, Watch, Game, Over };
    LoopWindow* Open(Stage stage, std::unique_ptr<LoopWindow> window);
    LoopWindow* First();
    LoopWindow* Launcher();
    LoopWindow* AfterLauncher();
    LoopWindow* Game();
    void AfterGame();

    const CommandLine cl_;
    const std::string programDir_, saveDir_;
    SdlUi& ui_;
    // The launcher, the game form and what serves them, made with the first
    // launcher: a replay or a watch from the command line needs none of it.
    std::unique_ptr<Play> play_;
    std::unique_ptr<LoopWindow> window_;
    Stage stage_ = Stage::Begin;
    int status_ = 0;
};

}  // namespace vx
