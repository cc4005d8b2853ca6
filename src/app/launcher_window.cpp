#include "app/launcher_window.h"

#include "app/launcher_games.h"
#include "app/launcher_scale.h"
#include "app/launcher_view.h"
#include "core/state.h"
#include "platform/sdl_graph.h"

#include <cmath>
#include <cstdlib>

namespace vx {
namespace {

// ImGui settles hover and press looks within a few frames of an input.
constexpr int kFramesAfterInput = 8;
constexpr double kIdleRedrawSeconds = 0.5;

// The launcher's size on the display it opens on (the first one).
float DesktopScale() {
#ifdef __EMSCRIPTEN__
    return 1;  // a page lays out its canvas itself
#endif
    LauncherDesktop desk;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        desk.usableWidth = usable.w;
        desk.usableHeight = usable.h;
    }
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0) desk.dpi = ddpi;
    return ChooseLauncherScale(desk, std::getenv("VENDRIX_LAUNCHER_SCALE"));
}

}  // namespace

LauncherWindow::LauncherWindow(TForm2& form, SdlUi& ui, const std::string& programDir, std::function<void()> gameTick,
                               GamesOnNetwork* games)
    : form_(form), ui_(ui), gameTick_(std::move(gameTick)), games_(games), framesToDraw_(kFramesAfterInput) {
    const float scale = DesktopScale();
    window_ = SDL_CreateWindow(TForm2::kCaption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               static_cast<int>(std::lround(TForm2::kClientWidth * scale)),
                               static_cast<int>(std::lround(TForm2::kClientHeight * scale)), SDL_WINDOW_HIDDEN);
    if (!window_) {
        ui.ShowMessage(std::string("Cannot open the launcher window: ") + SDL_GetError());
        outcome_ = LauncherOutcome::NoWindow;
        return;
    }
    bool vsync = false;
    renderer_ = CreateBestRenderer(window_, vsync);
    if (!renderer_) {
        ui.ShowMessage(std::string("Cannot draw the launcher window: ") + SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        outcome_ = LauncherOutcome::NoWindow;
        return;
    }
    SDL_ShowWindow(window_);  // only now: making the renderer may have replaced the window
    ui.SetParent(window_);
    view_ = std::make_unique<LauncherView>(form, window_, renderer_, programDir, games, scale);
}

LauncherWindow::~LauncherWindow() {
    if (!window_) return;
    view_.reset();
    ui_.SetParent(nullptr);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

bool LauncherWindow::MayTick() const { return !form_.Game || form_.Game->frame.MayProcess; }

bool LauncherWindow::Event(const SDL_Event& e) {
    view_->Event(e);
    input_ = true;
    if (e.type == SDL_QUIT) outcome_ = LauncherOutcome::Closed;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) outcome_ = LauncherOutcome::Closed;
    if (e.type == SDL_KEYUP) keyReleased_ = true;
    // The back end reads the pointer's position when the frame starts: a
    // release followed by a quick move within one frame would land where
    // the pointer went. So a button change ends this pass's events and is
    // seen where it happened.
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
        button_ = true;
        buttonAt_ = SDL_Point{e.button.x, e.button.y};
        return false;
    }
    return true;
}

void LauncherWindow::BeginPass(double elapsedSeconds, PowerTimer& timer) {
    // The dialog's timer fires every 10 ms while enabled; its ticks are
    // counted against the clock, several in a pass, so a join times out
    // after the same real time at any frame rate.
    if (form_.Timer.Enabled) {
        timerDue_ += elapsedSeconds;
        for (int n = 0; timerDue_ >= TForm2::kTimerIntervalMs / 1000.0 && n < 10 && form_.Timer.Enabled; ++n) {
            timerDue_ -= TForm2::kTimerIntervalMs / 1000.0;
            form_.TimerTimer();
        }
    } else {
        timerDue_ = 0;
    }
    // A dialog left alone shows the same picture: draw it after input,
    // while text is typed or the timer may change the status line, and
    // otherwise now and then.
    if (input_ || form_.Timer.Enabled || view_->TypingText()) framesToDraw_ = kFramesAfterInput;
    sinceDrawn_ += elapsedSeconds;
    CheckOutcome();
    if (Done()) return;
    timer.MayProcess = MayTick();
    if (games_) games_->Poll(SteadySeconds());
    if (form_.PollOnline()) framesToDraw_ = kFramesAfterInput;
}

void LauncherWindow::Draw() {
    if (framesToDraw_ > 0 || sinceDrawn_ >= kIdleRedrawSeconds) {
        if (framesToDraw_ > 0) --framesToDraw_;
        sinceDrawn_ = 0;
        view_->Frame(keyReleased_, button_ ? &buttonAt_ : nullptr);
    }
    keyReleased_ = input_ = button_ = false;
    CheckOutcome();
}

void LauncherWindow::CheckOutcome() {
    if (outcome_ != LauncherOutcome::Running) return;
    if (form_.StartPressed)
        outcome_ = LauncherOutcome::Started;
    else if (!form_.ReplayToWatch.empty())
        outcome_ = LauncherOutcome::Replay;
    else if (!form_.WatchHost.empty())
        outcome_ = LauncherOutcome::Watch;
}

}  // namespace vx
