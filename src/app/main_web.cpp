// The program as a web page: the same launcher, game form, devices and
// rules as on the desktop, with the browser owning the loop. emscripten
// calls one pass of the main loop per display frame; a pass never waits,
// so no ASYNCIFY is needed.
//
// The data is packaged into the page at /game; the saves live in /saves,
// which the page keeps in IndexedDB (web/shell.html).
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/computer_opponent_web.h"
#include "app/form/form1.h"
#include "app/game_window.h"
#include "app/launcher/launcher.h"
#include "app/launcher/live_watch.h"
#include "app/launcher_replays.h"
#include "app/launcher_window.h"
#include "app/main_loop.h"
#include "app/page_input_web.h"
#include "app/replay_player.h"
#include "app/watch_window.h"
#include "battle/battle_net.h"
#include "battle/battle_session.h"
#include "core/names.h"
#include "platform/bass_audio.h"
#include "platform/sdl_graph.h"
#include "platform/sdl_input.h"
#include "platform/sdl_ui.h"
#include "relay/code.h"
#include "replay/keep.h"
#include "vendrix_version.h"

namespace vx {
namespace {

constexpr const char* kProgramDir = "/game";
constexpr const char* kSaveDir = "/saves";

// The page's address may carry ?seed=N (a test's fixed game), ?step (the
// test advances the ticks itself, one call at a time) and ?bridge=URL (the
// WebSocket bridge a join goes through; web/shell.html reads that one).
EM_JS(double, PageNumberParameter, (const char* name, double otherwise), {
    const v = new URLSearchParams(location.search).get(UTF8ToString(name));
    return v === null || v.length == 0 || isNaN(Number(v)) ? otherwise : Number(v);
});
EM_JS(int, PageHasParameter, (const char* name), {
    return new URLSearchParams(location.search).has(UTF8ToString(name)) ? 1 : 0;
});
EM_JS(void, PageSays, (const char* text), { document.getElementById('status').textContent = UTF8ToString(text); });

// What a page cannot do is not offered: full-screen mode switching (the game
// draws 800x600 in the page), hosting on the local network (a page cannot
// listen; vs Computer hosts inside the page, and the Internet page hosts
// through a relay), letting others watch a game of one (that needs a
// listening port too) and watching over TCP. Applied before every drawing,
// after the dialog's handlers have set their controls.
void KeepToThePage(TForm2& f) {
    f.RadioGroup1.ItemIndex = 1;  // "Window Full"
    f.RadioGroup1.Enabled = false;
    f.Button2.Enabled = false;
    f.ButtonWatch.Enabled = false;
    f.CheckWatch.Checked = false;
    f.CheckWatch.Enabled = false;
}

// What a page's room is listed as: a page has no computer name of its own.
constexpr const char* kPageRoomName = "Vendrix in a browser";

// The watch window's messages (a code the relay refused, a host gone) go
// to the launcher's status line when the launcher comes back, and beneath
// the canvas: a browser's message box would stop the page until dismissed.
class PageMessages : public SdlUi {
public:
    void ShowMessage(const std::string& text) override {
        std::fprintf(stderr, "vendrix: %s\n", text.c_str());
        PageSays(text.c_str());
        last = text;
    }
    std::string last;
};

class PageLauncherWindow : public LauncherWindow {
public:
    PageLauncherWindow(TForm2& form, SdlUi& ui, const std::string& programDir, std::function<void()> tick)
        : LauncherWindow(form, ui, programDir, std::move(tick)), form_(form) {}
    void BeginPass(double elapsedSeconds, PowerTimer& timer) override {
        LauncherWindow::BeginPass(elapsedSeconds, timer);
        KeepToThePage(form_);
    }

private:
    TForm2& form_;
};

// The run as the windows that follow one another: the launcher, from it a
// replay (then the launcher again) or, on START, the game. When the game
// form closes (Quit on the options screen) the page says so and stops.
class PageProgram {
public:
    PageProgram(uint64_t seed) {
        launcher.Game = &form.st;
        launcher.OnStart = [this](const std::string& choice) { displayChoice = choice; };
        launcher.FormCreate(kProgramDir, kSaveDir);
        launcher.Opponent = &opponent;
        launcher.RouteThroughRelay = [this](const std::string& relayAddress, bool listed) {
            relay::RoomInfo room;
            room.isPublic = listed;
            room.version = VENDRIX_VERSION;
            room.name = kPageRoomName;
            net.UseRelay(relayAddress, room);
        };
        launcher.HostedCode = [this] {
            const relay::RelayHost* room = net.RelayRoom();
            return room && !room->Code().empty() ? relay::DisplayCode(room->Code()) : std::string();
        };
        OfferKeptReplays(launcher, form.ReplayDir);
        KeepToThePage(launcher);
        form.st.frame.SaveDir = kSaveDir;
        form.ReplayDir = replay::ReplayFolder(kSaveDir);
        form.FormCreate(kProgramDir, seed);
        form.OnRecorded = [this](const replay::Recorder& rec, bool ended) {
            if (ended) gameStart = -1;
            else if (rec.Recording() && gameStart < 0) gameStart = ticks;
        };
    }

    LoopWindow* Next() {
        const Stage was = stage;
        std::unique_ptr<LoopWindow> done = std::move(window);
        if (was == Stage::Launcher) {
            const LauncherOutcome outcome = static_cast<LauncherWindow&>(*done).Outcome();
            done.reset();
            if (outcome == LauncherOutcome::Replay) return Replay(launcher.ReplayToWatch);
            if (outcome == LauncherOutcome::Watch) return Watch();
            if (outcome == LauncherOutcome::Started) return Game();
            return Over("The launcher was closed: reload the page to play.");
        }
        done.reset();
        if (was == Stage::Replay || was == Stage::Watch) {
            if (was == Stage::Watch && !watchMessages.last.empty()) launcher.status.Caption = watchMessages.last;
            watchMessages.last.clear();
            launcher.ReplayToWatch.clear();
            launcher.WatchHost.clear();
            launcher.WatchRelay.clear();
            return Launcher();
        }
        if (was == Stage::Game) return Over("The game has ended: reload the page to play again.");
        if (was == Stage::Begin) return Launcher();
        return nullptr;
    }

    // A .vxr the player opened: watched from the launcher, as one of the kept.
    std::string OpenReplay(const std::string& path) {
        if (stage != Stage::Launcher) return "a replay can be opened from the launcher";
        replay::Replay r;
        std::string error;
        if (!replay::ReadReplayFile(path, r, error)) return error;
        launcher.ReplayToWatch = path;
        return "";
    }

    void Tick() {
        form.PowerTimerProcess();
        opponent.Tick();
        FollowBattle();
        ++ticks;
    }

    // A battle through a relay has watchers: the host serves them by its
    // room, the joiner feeds its game to the host. A page has no watch port,
    // so nothing is served before the battle starts (callers wait at the
    // relay until then), and the in-page computer's battle has none.
    void FollowBattle() {
        if (!liveBegun && battle.State() == SessionState::Started && !net.RelayAddress().empty()) {
            liveBegun = true;
            if (const std::string why = live.Begin(battle, net, form, kPageRoomName); !why.empty())
                std::fprintf(stderr, "vendrix: no watchers: %s\n", why.c_str());
        }
        if (liveBegun) live.Poll(emscripten_get_now() / 1000);
    }

    enum class Stage { Begin, Launcher, Replay, Watch, Game, Over } stage = Stage::Begin;
    SdlUi ui;
    PageMessages watchMessages;
    PageNet net;
    BattleSession battle{&net};
    BassAudio audio;
    SdlPowerInput input;
    PageInput pageInput{input};
    SdlPowerGraph graph{kProgramDir, PresentPath::Auto};
    TForm1 form{&audio, &pageInput, &ui, &graph, &net};
    TForm2 launcher{&battle, &ui};
    InPageOpponent opponent{kProgramDir, net};
    LiveWatch live;
    bool liveBegun = false;
    std::string displayChoice;
    std::unique_ptr<LoopWindow> window;
    int64_t ticks = 0;
    // The page's tick that set the running game up (its replay's tick 0).
    int64_t gameStart = -1;

private:
    LoopWindow* Launcher() {
        stage = Stage::Launcher;
        window = std::make_unique<PageLauncherWindow>(launcher, ui, kProgramDir, [this] { Tick(); });
        return window.get();
    }

    LoopWindow* Replay(const std::string& file) {
        stage = Stage::Replay;
        window = std::make_unique<ReplayWindow>(file, kProgramDir, kSaveDir, ui);
        return window.get();
    }

    LoopWindow* Watch() {
        stage = Stage::Watch;
        window = std::make_unique<WatchWindow>(launcher.WatchHost, launcher.WatchPosition, kProgramDir, kSaveDir,
                                               watchMessages, launcher.WatchRelay);
        return window.get();
    }

    LoopWindow* Game() {
        form.StartSequence(displayChoice);
        if (!graph.Window()) {
            ui.ShowMessage(graph.Error());
            form.FormClose();
            return Over(graph.Error());
        }
        input.AttachWindow(graph.Window());
        ui.SetParent(graph.Window());
        stage = Stage::Game;
        window = std::make_unique<GameWindow>(form, graph, &battle, [this] { Tick(); });
        return window.get();
    }

    LoopWindow* Over(const std::string& why) {
        stage = Stage::Over;
        PageSays(why.c_str());
        return nullptr;
    }
};

PageProgram* program = nullptr;
MainLoop* loop = nullptr;
bool stepped = false;
double lastPass = 0;

void Pass() {
    const double now = emscripten_get_now() / 1000.0;
    const double elapsed = lastPass > 0 ? now - lastPass : 0;
    lastPass = now;
    if (stepped) return;
    if (!loop->Pass(elapsed)) emscripten_cancel_main_loop();
}

}  // namespace
}  // namespace vx

extern "C" {

// What the tests read of the game: its window, screen, phase, numbers and
// the ticks run, as JSON.
EMSCRIPTEN_KEEPALIVE const char* vx_web_state() {
    using namespace vx;
    static std::string text;
    if (!program) return "{}";
    static constexpr const char* kStages[] = {"begin", "launcher", "replay", "watch", "game", "over"};
    const State& st = program->form.st;
    nlohmann::json j = {
        {"window", kStages[static_cast<int>(program->stage)]},
        {"screen", Name(st.frame.ScreenState)},
        {"phase", Name(st.game.GamePhase)},
        {"score", st.game.Score},
        {"lines", st.game.Lines},
        {"level", st.game.Level},
        {"mode", st.game.Mode},
        {"ticks", program->ticks},
        {"gameTicks", program->gameStart < 0 ? -1 : program->ticks - program->gameStart},
        {"mouse", {st.menu.MouseX, st.menu.MouseY}},
        {"battle", st.frame.BattleActive != 0},
        {"opponentStrength", program->opponent.Strength()},
        // The launcher's words and the Internet page's boxes; a watch window's result.
        {"status", program->launcher.status.Caption},
        {"code", program->launcher.OnlineCode},
        {"relay", program->launcher.RelayAddress},
        {"watched", program->stage == PageProgram::Stage::Watch
                        ? static_cast<const WatchWindow&>(*program->window).Result()
                        : std::string()},
        // The binding being waited for (-1: none).
        {"binding", st.input.AwaitedBinding},
    };
    for (int i = 0; i < kBindingCount; ++i) j["keys"].push_back(st.input.Keys.at(i));
    for (int i = 0; i < 4; ++i) j["piece"].push_back({st.game.ActivePiece.CellX[i], st.game.ActivePiece.CellY[i]});
    // What was typed may be any bytes: they are replaced, never thrown over.
    text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.c_str();
}

// In a test's stepped page: `n` passes of one tick each, each drawn, so
// that a picture depends on the ticks alone and not on how often the
// browser called.
EMSCRIPTEN_KEEPALIVE void vx_web_step(int n) {
    for (int i = 0; i < n && vx::loop; ++i)
        if (!vx::loop->Pass(1.0 / 50)) break;
}

// The page has been hidden: a running one-player game pauses at once, in a
// tick of its own (no frame comes while the page is hidden).
EMSCRIPTEN_KEEPALIVE void vx_web_hidden() {
    using namespace vx;
    if (!program || program->stage != PageProgram::Stage::Game) return;
    const State& st = program->form.st;
    if (st.frame.ScreenState != screen::Maingame || st.frame.BattleActive || st.game.GamePhase != phase::Move ||
        !st.frame.MayProcess)
        return;
    program->pageInput.pauseKey = st.input.Keys.KeyPause;
    program->Tick();
    program->window->Draw();
}

// A replay file written into the page's file system is watched; "" or why not.
EMSCRIPTEN_KEEPALIVE const char* vx_web_open_replay(const char* path) {
    static std::string error;
    error = vx::program ? vx::program->OpenReplay(path) : "the page has not started";
    return error.c_str();
}

}  // extern "C"

int main() {
    using namespace vx;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "vendrix: cannot start the display: %s\n", SDL_GetError());
        return 1;
    }
    const double seed = PageNumberParameter("seed", emscripten_get_now() + emscripten_random() * 1e9);
    program = new PageProgram(static_cast<uint64_t>(seed));
    loop = new MainLoop([] { return program->Next(); });
    stepped = PageHasParameter("step");
    emscripten_set_main_loop(Pass, 0, false);
    return 0;
}
