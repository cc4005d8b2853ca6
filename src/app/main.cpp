// Program start: the launcher first, then on START the game window and its
// loop. Closing the launcher before START, or the game window after it, ends
// the program with status 0.
#include <SDL.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/command_line.h"
#include "app/computer_opponent.h"
#include "app/environment_check.h"
#include "app/form/form1.h"
#include "app/game_loop.h"
#include "app/launcher/launcher.h"
#include "app/launcher/live_watch.h"
#include "app/launcher_games.h"
#include "app/launcher_view.h"
#include "app/replay_player.h"
#include "app/startup_timing.h"
#include "app/watch_window.h"
#include "battle/announce_state.h"
#include "battle/battle_net.h"
#include "battle/battle_session.h"
#include "battle/discovery.h"
#include "battle/trace.h"
#include "platform/bass_audio.h"
#include "platform/gl_probe.h"
#include "platform/game_paths.h"
#include "platform/power_timer.h"
#include "platform/sdl_graph.h"
#include "platform/sdl_input.h"
#include "platform/sdl_ui.h"
#include "platform/udp_discovery.h"
#include "frontend/atomic_file.h"
#include "presentation/data_check.h"
#include "replay/keep.h"

namespace {

// The data folder: --data, else the executable's own folder or the installed
// share/vendrix beside it; the current folder plays no part.
std::string FindDataDir(const vx::CommandLine& cl) {
    std::error_code ec;
    if (!cl.DataDir.empty()) {
        auto abs = std::filesystem::absolute(cl.DataDir, ec);
        return (ec ? std::filesystem::path(cl.DataDir) : abs).lexically_normal().string();
    }
    std::string exeDir;
    if (char* base = SDL_GetBasePath()) {
        exeDir = base;
        SDL_free(base);
    } else {
        exeDir = std::filesystem::current_path(ec).string();
    }
    return vx::DataDirBesideExecutable(exeDir);
}

// Where the saves go when no folder of the player's can take them: a private
// folder for this run alone, removed at the end (also after std::exit).
struct RunOnlySaves {
    std::string path;
    ~RunOnlySaves() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

std::string SaveFolderOrRunOnly(const std::string& wanted, vx::SdlUi& ui) {
    const std::string problem = vx::SaveFolderProblem(wanted);
    if (problem.empty()) return wanted;
    static RunOnlySaves scratch;
    std::string templ = (std::filesystem::temp_directory_path() / "vendrix-unsaved-XXXXXX").string();
    if (!::mkdtemp(templ.data())) {
        ui.ShowMessage(problem);
        // Not even that: a folder that can never be made, so each save reports
        // itself and none lands in the data folder.
        return "/dev/null/vendrix";
    }
    scratch.path = templ;
    // A folder the player cannot write still holds their keys, high scores
    // and replays: the run starts from copies of them.
    std::error_code ec;
    if (!wanted.empty() && std::filesystem::is_directory(wanted, ec)) {
        vx::CopyPlayerFiles(wanted, templ);
        ui.ShowMessage(vx::ReadOnlySavesNote(wanted, templ));
    } else {
        ui.ShowMessage(problem);
    }
    return templ;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vx;
    if (AnswerGlProbe()) return 0;
    const CommandLine cl = ParseCommandLine(argc, argv);
    if (int status = AnswerCommandLine(cl, "vendrix"); status >= 0) return status;
    timing::ProcessStart();
    SdlUi ui;
    const EnvLookup env = ProcessEnvironment();
    if (std::string problem = DisplayProblem(env); !problem.empty()) {
        ui.ShowMessage(problem);
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        ui.ShowMessage(std::string("Cannot start the display: ") + SDL_GetError());
        return 1;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (std::string problem = VideoDriverProblem(driver ? driver : "", env); !problem.empty()) {
        ui.ShowMessage(problem);
        SDL_Quit();
        return 1;
    }

    const std::string programDir = FindDataDir(cl);
    if (std::string problem = CheckDataFolder(programDir); !problem.empty()) {
        ui.ShowMessage(problem);
        SDL_Quit();
        return 1;
    }
    const std::string saveDir = SaveFolderOrRunOnly(ChooseSaveDir(programDir, env), ui);
    RemoveLeftoverTemporaries(saveDir);
    RemoveLeftoverTemporaries(replay::ReplayFolder(saveDir));
    if (!cl.WatchHost.empty()) {
        const int status = RunWatchWindow(cl.WatchHost, cl.WatchPosition, programDir, saveDir, ui);
        SDL_Quit();
        return status;
    }
    if (!cl.ReplayFile.empty()) {
        const int status = RunReplayWindow(cl.ReplayFile, programDir, saveDir, ui);
        SDL_Quit();
        return status;
    }

    BattleNet net;
    BattleSession battle(&net);
    BassAudio audio;
    SdlPowerInput input;
    SdlPowerGraph graph(programDir);
    TForm1 form(&audio, &input, &ui, &graph, &net);

    // The launcher is created first, then the hidden game form.
    TForm2 launcher(&battle, &ui);
    launcher.Game = &form.st;
    std::string displayChoice;
    launcher.OnStart = [&](const std::string& choice) { displayChoice = choice; };
    launcher.FormCreate(programDir, saveDir);
    ComputerOpponent opponent(programDir);
    launcher.Opponent = &opponent;

    const auto seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    form.st.frame.SaveDir = saveDir;
    form.ReplayDir = replay::ReplayFolder(saveDir);
    form.FormCreate(programDir, seed);

    // The game form's timer runs behind the dialog too: until START its ticks
    // only count, take input and exchange (nothing is drawn).
    // Opt-in record of pieces and messages, for the two-program tests.
    auto trace = BattleTrace::FromEnvironment();
    // A waiting host and a hosted battle answer and announce themselves on
    // the local network; the launcher's list leaves this copy's own game out.
    discovery::GameAnnouncer announcer;
    discovery::GameFinder finder;
    finder.Ignore(announcer.Instance());
    GamesOnNetwork games(launcher, finder);
    PowerTimer timer;
    // Watchers: a host serves them from the moment it hosts, and once the
    // battle runs both sides send their games (the host serves, the joiner
    // feeds the host).
    LiveWatch live;
    bool liveBegun = false;
    const auto followBattle = [&] {
        if (!liveBegun && battle.State() == SessionState::Started) {
            liveBegun = true;
            if (const std::string why = live.Begin(battle, net, form, net::ComputerName()); !why.empty())
                std::fprintf(stderr, "vendrix: no watchers: %s\n", why.c_str());
        } else if (!liveBegun && battle.Mode() == SessionMode::Host && battle.Active()) {
            if (!live.Server().IsOpen())
                if (const std::string why = live.Serve(battle.Port()); !why.empty())
                    std::fprintf(stderr, "vendrix: no watchers: %s\n", why.c_str());
        } else if (!liveBegun) {
            live.Stop();
        }
        live.Poll(SteadySeconds());
    };
    timer.OnProcess = [&] {
        form.PowerTimerProcess();
        followBattle();
        if (trace) trace->AfterTick(form.st);
        std::optional<WatchablePlace> watchable;
        if (live.Alone()) watchable = WatchablePlace{launcher.portbar.Position, net.PortFor(launcher.portbar.Position)};
        announcer.Poll(SteadySeconds(), WhatToAnnounce(battle, form.st, watchable));
    };
    timer.MayRender = false;

    // The launcher's "Replays": a chosen game is watched in its own window,
    // then the launcher comes back.
    launcher.ListReplays = [&] {
        std::vector<TForm2::ReplayItem> items;
        for (const replay::Entry& e : replay::ListReplays(form.ReplayDir))
            items.push_back({form.ReplayDir + "/" + e.name, replay::Label(e), e.best});
        return items;
    };
    launcher.CheckReplay = [](const std::string& path) {
        replay::Replay r;
        std::string error;
        return replay::ReadReplayFile(path, r, error) ? std::string() : error;
    };
    LauncherOutcome outcome;
    for (;;) {
        outcome = RunLauncher(
            launcher, ui, programDir,
            [&](double elapsed) {
                timer.MayProcess = form.st.frame.MayProcess;
                timer.Pass(elapsed);
                games.Poll(SteadySeconds());
            },
            &games);
        if (outcome == LauncherOutcome::Watch) {
            RunWatchWindow(launcher.WatchHost, launcher.WatchPosition, programDir, saveDir, ui);
            launcher.WatchHost.clear();
            continue;
        }
        if (outcome != LauncherOutcome::Replay) break;
        RunReplayWindow(launcher.ReplayToWatch, programDir, saveDir, ui);
        launcher.ReplayToWatch.clear();
    }
    games.CloseList();
    if (outcome != LauncherOutcome::Started) {
        launcher.FormClose();
        SDL_Quit();
        return outcome == LauncherOutcome::Closed ? 0 : 1;
    }

    // A one-player game its player lets others watch.
    if (!form.st.frame.BattleActive && launcher.CheckWatch.Checked) {
        liveBegun = true;
        const int port = net.PortFor(launcher.portbar.Position);
        if (const std::string why = live.BeginAlone(port, form, net::ComputerName()); !why.empty())
            std::fprintf(stderr, "vendrix: no watchers: %s\n", why.c_str());
    }
    timing::NoteStart();
    form.StartSequence(displayChoice);
    if (!graph.Window()) {
        ui.ShowMessage(graph.Error());
        form.FormClose();
        SDL_Quit();
        return 1;
    }
    input.AttachWindow(graph.Window());
    ui.SetParent(graph.Window());

    int status = RunGame(form, graph, timer, &battle);
    live.End();
    // After a lost connection the close steps did not run: release the audio
    // device here (harmless when FormClose already did), and SDL_Quit below
    // gives the desktop back its display mode.
    audio.Stop();
    audio.Free();
    ui.SetParent(nullptr);
    input.StopInput();
    SDL_Quit();
    return status;
}
