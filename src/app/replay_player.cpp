#include "app/replay_player.h"

#include <SDL.h>

#include "app/form/form1.h"
#include "app/form/replay_watch.h"
#include "platform/bass_audio.h"
#include "platform/sdl_graph.h"
#include "presentation/playback_plate.h"
#include "replay/keep.h"

namespace vx {

namespace {

constexpr int kFastFactor = 4;
// A skip to the end leaves this much of the game to be seen, so the viewer
// still sees how it ended.
constexpr int64_t kSkipLeavesTicks = 150;

}  // namespace

struct ReplayWindow::Parts {
    explicit Parts(const std::string& programDir, SdlUi& ui)
        : graph(programDir, PresentPathFromEnvironment()), form(&audio, nullptr, &ui, &graph, nullptr) {}
    BassAudio audio;
    SdlPowerGraph graph;
    TForm1 form;
    std::unique_ptr<ReplayWatch> watch;
};

ReplayWindow::ReplayWindow(const std::string& file, const std::string& programDir, const std::string& saveDir,
                           SdlUi& ui)
    : file_(file), ui_(ui) {
    std::string error;
    replay::Replay rep;
    if (!replay::ReadReplayFile(file, rep, error)) {
        ui.ShowMessage("Cannot play the replay \"" + file + "\": " + error);
        status_ = 2;
        return;
    }
    p_ = std::make_unique<Parts>(programDir, ui);
    TForm1& form = p_->form;
    form.st.frame.SaveDir = saveDir;
    form.FormCreate(programDir, rep.start.RngState);
    form.StartSequence("Window Full");
    if (!p_->graph.Window()) {
        ui.ShowMessage(p_->graph.Error());
        form.FormClose();
        status_ = 1;
        return;
    }
    ui.SetParent(p_->graph.Window());
    // The options visit loads the sound effects the game plays.
    form.Initoptions();
    p_->watch = std::make_unique<ReplayWatch>(form, std::move(rep));
    if (!p_->watch->Begin()) {
        form.FormClose();
        ui.SetParent(nullptr);
        status_ = 2;
    }
}

ReplayWindow::~ReplayWindow() = default;

// The keys act on their key-down; the right arrow is read as held.
bool ReplayWindow::Event(const SDL_Event& e) {
    if (e.type == SDL_QUIT) quit_ = true;
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        switch (e.key.keysym.scancode) {
            case SDL_SCANCODE_ESCAPE: quit_ = true; break;
            case SDL_SCANCODE_SPACE:
                paused_ = !paused_;
                paused_ ? p_->audio.Stop() : p_->audio.Start();
                break;
            case SDL_SCANCODE_UP: speed_.Faster(); break;
            case SDL_SCANCODE_DOWN: speed_.Slower(); break;
            case SDL_SCANCODE_END: skip_ = true; break;
            default: break;
        }
    }
    if (quit_) Finish();
    return true;
}

void ReplayWindow::BeginPass(double, PowerTimer& timer) {
    held_ = SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_RIGHT] != 0;
    // A skip runs even while paused: the viewer asked to see the end.
    timer.MayProcess = !paused_ || skip_;
    timer.FPS = speed_.TicksPerSecond() * (held_ ? kFastFactor : 1);
}

void ReplayWindow::Tick() {
    if (skip_ && !over_) {
        skip_ = false;
        const int64_t until = p_->watch->Live().end.Ticks - kSkipLeavesTicks;
        while (!over_ && p_->watch->Tick() < until) over_ = !p_->watch->Step();
    }
    if (!over_) over_ = !p_->watch->Step();
    if (over_) Finish();
}

void ReplayWindow::Draw() {
    Surface& screen = p_->form.Screen;
    p_->form.PowerTimerRender(screen);
    PlaybackView view;
    view.speed = speed_.Text() + (held_ ? " >>" : "");
    view.paused = paused_;
    view.tick = p_->watch->Tick();
    view.total = p_->watch->Live().end.Ticks;
    DrawPlaybackPlate(screen, p_->form.assets.PowerFont, view);
    p_->graph.PresentFrame(screen);
}

double ReplayWindow::ShortestPassSeconds() const {
    return vx::ShortestPassSeconds(p_ && p_->graph.HasVsync());
}

void ReplayWindow::Finish() {
    if (status_ >= 0) return;
    // As vendrix-sim --replay says it: a game that played differently from
    // its record is no faithful replay, even when it looked like one.
    const replay::Difference& first = p_->watch->First();
    if (first.found)
        ui_.ShowMessage("The replay \"" + file_ + "\" played differently from its record: differs at tick " +
                        std::to_string(first.tick) + ": " + first.what);
    p_->form.FormClose();
    ui_.SetParent(nullptr);
    status_ = first.found ? 3 : 0;
}

}  // namespace vx
