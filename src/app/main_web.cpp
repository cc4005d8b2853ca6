// The program as a web page: the same game form, devices and rules as on
// the desktop, with the browser owning the loop. emscripten calls one pass
// per display frame; a pass never waits, so no ASYNCIFY is needed.
//
// The data is packaged into the page at /game; the saves live in /saves,
// which the page keeps in IndexedDB (web/shell.html).
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "app/form/form1.h"
#include "app/form/replay_watch.h"
#include "app/game_window.h"
#include "app/main_loop.h"
#include "battle/battle_net.h"
#include "battle/battle_session.h"
#include "core/names.h"
#include "platform/bass_audio.h"
#include "platform/sdl_graph.h"
#include "platform/sdl_input.h"
#include "platform/sdl_ui.h"
#include "replay/keep.h"

namespace {

constexpr const char* kProgramDir = "/game";
constexpr const char* kSaveDir = "/saves";

// The page's address may carry ?seed=N (a test's fixed game) and ?step (the
// test advances the ticks itself, one call at a time).
EM_JS(double, PageNumberParameter, (const char* name, double otherwise), {
    const v = new URLSearchParams(location.search).get(UTF8ToString(name));
    return v === null || v.length == 0 || isNaN(Number(v)) ? otherwise : Number(v);
});
EM_JS(int, PageHasParameter, (const char* name), {
    return new URLSearchParams(location.search).has(UTF8ToString(name)) ? 1 : 0;
});

// The device's input, and once the page is hidden in a running game the
// player's pause key for one tick: a hidden page gets no frames, so the game
// is paused as the player would pause it (and its replay says so).
class PageInput : public vx::InputDevice {
public:
    explicit PageInput(vx::SdlPowerInput& device) : device_(device) {}
    vx::InputSnapshot UpdateInput() override {
        vx::InputSnapshot snap = device_.UpdateInput();
        if (pauseKey) snap.Keys[pauseKey] = 1;
        pauseKey = 0;
        return snap;
    }
    void StartInput() override { device_.StartInput(); }
    void StopInput() override { device_.StopInput(); }
    void SetDoMouse(bool on) override { device_.SetDoMouse(on); }
    void ShowCursor(bool visible) override { device_.ShowCursor(visible); }

    uint16_t pauseKey = 0;

private:
    vx::SdlPowerInput& device_;
};

struct Page {
    vx::SdlUi ui;
    vx::BattleNet net;
    vx::BattleSession battle{&net};
    vx::BassAudio audio;
    vx::SdlPowerInput input;
    PageInput pageInput{input};
    vx::SdlPowerGraph graph{kProgramDir, vx::PresentPath::Auto};
    vx::TForm1 form{&audio, &pageInput, &ui, &graph, &net};
    // The desktop's game window and main loop; the browser calls the passes.
    std::unique_ptr<vx::GameWindow> window;
    std::unique_ptr<vx::MainLoop> loop;
    double lastPass = 0;
    bool stepped = false;
    int64_t ticks = 0;
    // The page's tick that set the running game up (its replay's tick 0).
    int64_t gameStart = -1;
    // A .vxr opened from the computer, watched in place of the game.
    std::unique_ptr<vx::ReplayWatch> watching;
    bool watchOver = false;
};

Page* page = nullptr;

void Tick(Page& p) {
    if (p.watching) {
        if (!p.watchOver) p.watchOver = !p.watching->Step();
    } else {
        p.form.PowerTimerProcess();
    }
    ++p.ticks;
}

void Draw(Page& p) {
    p.form.PowerTimerRender(p.form.Screen);
    p.graph.PresentFrame(p.form.Screen);
}

// A stepped page takes its events as they come; the ticks are the test's.
void TakeEvents(Page& p) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) p.window->Event(e);
}

void Pass() {
    Page& p = *page;
    const double now = emscripten_get_now() / 1000.0;
    const double elapsed = p.lastPass > 0 ? now - p.lastPass : 0;
    p.lastPass = now;
    if (p.stepped) {
        TakeEvents(p);
        return;
    }
    if (!p.loop->Pass(elapsed)) emscripten_cancel_main_loop();
}

}  // namespace

extern "C" {

// What the tests read of the game: its screen, phase, numbers and the
// ticks run, as JSON.
EMSCRIPTEN_KEEPALIVE const char* vx_web_state() {
    static std::string json;
    if (!page) return "{}";
    const vx::State& st = page->form.st;
    json = std::string("{\"screen\":\"") + vx::Name(st.frame.ScreenState) + "\",\"phase\":\"" +
           vx::Name(st.game.GamePhase) + "\",\"score\":" + std::to_string(st.game.Score) +
           ",\"lines\":" + std::to_string(st.game.Lines) + ",\"level\":" + std::to_string(st.game.Level) +
           ",\"mode\":" + std::to_string(st.game.Mode) + ",\"ticks\":" + std::to_string(page->ticks) +
           ",\"gameTicks\":" + std::to_string(page->gameStart < 0 ? -1 : page->ticks - page->gameStart) +
           ",\"mouse\":[" + std::to_string(st.menu.MouseX) + "," + std::to_string(st.menu.MouseY) + "]" +
           ",\"watching\":" + (page->watching ? (page->watchOver ? "\"over\"" : "\"playing\"") : "false") + "}";
    return json.c_str();
}

// In a test's stepped page: `n` ticks, each drawn, so that a picture
// depends on the ticks alone and not on how often the browser called.
EMSCRIPTEN_KEEPALIVE void vx_web_step(int n) {
    if (!page) return;
    TakeEvents(*page);
    for (int i = 0; i < n && page->form.st.frame.MayProcess; ++i) {
        Tick(*page);
        Draw(*page);
    }
}

// The page has been hidden: a running one-player game pauses at once, in a
// tick of its own (no frame comes while the page is hidden).
EMSCRIPTEN_KEEPALIVE void vx_web_hidden() {
    if (!page) return;
    const vx::State& st = page->form.st;
    if (page->watching || st.frame.ScreenState != vx::screen::Maingame || st.frame.BattleActive ||
        st.game.GamePhase != vx::phase::Move || !st.frame.MayProcess)
        return;
    page->pageInput.pauseKey = st.input.Keys.KeyPause;
    Tick(*page);
    Draw(*page);
}

// A replay file written into the page's file system is watched; "" or why not.
EMSCRIPTEN_KEEPALIVE const char* vx_web_open_replay(const char* path) {
    static std::string error;
    error.clear();
    vx::replay::Replay rep;
    if (!page || !vx::replay::ReadReplayFile(path, rep, error)) return error.c_str();
    page->watching = std::make_unique<vx::ReplayWatch>(page->form, std::move(rep));
    page->watchOver = false;
    if (!page->watching->Begin()) {
        page->watching.reset();
        return (error = "the replay's game cannot be set up here").c_str();
    }
    return "";
}

}  // extern "C"

int main() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "vendrix: cannot start the display: %s\n", SDL_GetError());
        return 1;
    }
    page = new Page;
    Page& p = *page;
    p.form.st.frame.SaveDir = kSaveDir;
    p.form.ReplayDir = vx::replay::ReplayFolder(kSaveDir);
    const double seed = PageNumberParameter("seed", emscripten_get_now() + emscripten_random() * 1e9);
    p.form.FormCreate(kProgramDir, static_cast<uint64_t>(seed));
    p.stepped = PageHasParameter("step");
    p.form.OnRecorded = [](const vx::replay::Recorder& rec, bool ended) {
        if (ended) page->gameStart = -1;
        else if (rec.Recording() && page->gameStart < 0) page->gameStart = page->ticks;
    };
    p.form.StartSequence("Window Full");
    if (!p.graph.Window()) {
        p.ui.ShowMessage(p.graph.Error());
        return 1;
    }
    p.input.AttachWindow(p.graph.Window());
    p.window = std::make_unique<vx::GameWindow>(p.form, p.graph, nullptr, [] { Tick(*page); });
    p.loop = std::make_unique<vx::MainLoop>([w = p.window.get(), first = true]() mutable -> vx::LoopWindow* {
        return std::exchange(first, false) ? w : nullptr;
    });
    emscripten_set_main_loop(Pass, 0, false);
    return 0;
}
