#include "app/program.h"

#include <chrono>
#include <cstdio>

#include "app/computer_opponent.h"
#include "app/form/form1.h"
#include "app/game_window.h"
#include "app/launcher/launcher.h"
#include "app/launcher/live_watch.h"
#include "app/launcher_games.h"
#include "app/launcher_replays.h"
#include "app/launcher_window.h"
#include "app/replay_player.h"
#include "app/startup_timing.h"
#include "app/watch_window.h"
#include "battle/announce_state.h"
#include "battle/battle_net.h"
#include "battle/battle_session.h"
#include "battle/discovery.h"
#include "battle/discovery_packet.h"
#include "battle/trace.h"
#include "platform/bass_audio.h"
#include "platform/sdl_graph.h"
#include "platform/sdl_input.h"
#include "platform/udp_discovery.h"
#include "relay/code.h"
#include "replay/keep.h"
#include "vendrix_version.h"

namespace vx {

struct Program::Play {
    Play(const std::string& programDir, const std::string& saveDir, SdlUi& ui)
        : graph(programDir, PresentPathFromEnvironment()),
          form(&audio, &input, &ui, &graph, &net),
          launcher(&battle, &ui),
          opponent(programDir),
          games(launcher, finder) {
        // The launcher is created first, then the hidden game form.
        launcher.Game = &form.st;
        launcher.OnStart = [this](const std::string& choice) { displayChoice = choice; };
        launcher.FormCreate(programDir, saveDir);
        launcher.Opponent = &opponent;
        launcher.RouteThroughRelay = [this](const std::string& relayAddress, bool listed) {
            relay::RoomInfo room;
            room.isPublic = listed;
            room.version = VENDRIX_VERSION;
            room.name = discovery::PrintableText(net::ComputerName(), relay::kMaxRoomName);
            if (room.name.empty()) room.name = "Vendrix";
            net.UseRelay(relayAddress, room);
        };
        launcher.HostedCode = [this] {
            const relay::RelayHost* room = net.RelayRoom();
            return room && !room->Code().empty() ? relay::DisplayCode(room->Code()) : std::string();
        };
        // The launcher's "Replays": a chosen game is watched in its own
        // window, then the launcher comes back.
        OfferKeptReplays(launcher, form.ReplayDir);

        const auto seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        form.st.frame.SaveDir = saveDir;
        form.ReplayDir = replay::ReplayFolder(saveDir);
        form.FormCreate(programDir, seed);
        // The list of games on the network leaves this copy's own game out.
        finder.Ignore(announcer.Instance());
    }

    // One tick of the game form, behind the dialog from the first moment on
    // (until START its ticks only count, take input and exchange) and then
    // in the game window.
    void Tick() {
        form.PowerTimerProcess();
        FollowBattle();
        if (trace) trace->AfterTick(form.st);
        std::optional<WatchablePlace> watchable;
        if (live.Alone()) watchable = WatchablePlace{launcher.portbar.Position, net.PortFor(launcher.portbar.Position)};
        announcer.Poll(SteadySeconds(), WhatToAnnounce(battle, form.st, watchable));
    }

    // Watchers: a host serves them from the moment it hosts, and once the
    // battle runs both sides send their games (the host serves, the joiner
    // feeds the host).
    void FollowBattle() {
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
    }

    BattleNet net;
    BattleSession battle{&net};
    BassAudio audio;
    SdlPowerInput input;
    SdlPowerGraph graph;
    TForm1 form;
    TForm2 launcher;
    std::string displayChoice;
    ComputerOpponent opponent;
    // Opt-in record of pieces and messages, for the two-program tests.
    std::unique_ptr<BattleTrace> trace = BattleTrace::FromEnvironment();
    // A waiting host and a hosted battle answer and announce themselves on
    // the local network.
    discovery::GameAnnouncer announcer;
    discovery::GameFinder finder;
    GamesOnNetwork games;
    LiveWatch live;
    bool liveBegun = false;
};

Program::Program(const CommandLine& cl, std::string programDir, std::string saveDir, SdlUi& ui)
    : cl_(cl), programDir_(std::move(programDir)), saveDir_(std::move(saveDir)), ui_(ui) {}

Program::~Program() = default;

LoopWindow* Program::Next() {
    switch (stage_) {
    case Stage::Begin:
        return First();
    case Stage::Launcher:
        return AfterLauncher();
    case Stage::Replay:
    case Stage::Watch:
        status_ = stage_ == Stage::Replay ? static_cast<ReplayWindow&>(*window_).Status()
                                          : static_cast<WatchWindow&>(*window_).Status();
        window_.reset();
        if (!play_) break;  // from the command line: that was the run
        play_->launcher.ReplayToWatch.clear();
        play_->launcher.WatchHost.clear();
        play_->launcher.WatchRelay.clear();
        return Launcher();
    case Stage::Game:
        AfterGame();
        break;
    case Stage::Over:
        break;
    }
    stage_ = Stage::Over;
    return nullptr;
}

LoopWindow* Program::Open(Stage stage, std::unique_ptr<LoopWindow> window) {
    stage_ = stage;
    window_ = std::move(window);
    return window_.get();
}

LoopWindow* Program::First() {
    if (!cl_.WatchHost.empty())
        return Open(Stage::Watch,
                    std::make_unique<WatchWindow>(cl_.WatchHost, cl_.WatchPosition, programDir_, saveDir_, ui_));
    if (!cl_.ReplayFile.empty())
        return Open(Stage::Replay, std::make_unique<ReplayWindow>(cl_.ReplayFile, programDir_, saveDir_, ui_));
    play_ = std::make_unique<Play>(programDir_, saveDir_, ui_);
    return Launcher();
}

LoopWindow* Program::Launcher() {
    Play& p = *play_;
    return Open(Stage::Launcher,
                std::make_unique<LauncherWindow>(p.launcher, ui_, programDir_, [&p] { p.Tick(); }, &p.games));
}

LoopWindow* Program::AfterLauncher() {
    const LauncherOutcome outcome = static_cast<LauncherWindow&>(*window_).Outcome();
    window_.reset();
    Play& p = *play_;
    if (outcome == LauncherOutcome::Watch)
        return Open(Stage::Watch, std::make_unique<WatchWindow>(p.launcher.WatchHost, p.launcher.WatchPosition,
                                                                programDir_, saveDir_, ui_, p.launcher.WatchRelay));
    if (outcome == LauncherOutcome::Replay)
        return Open(Stage::Replay,
                    std::make_unique<ReplayWindow>(p.launcher.ReplayToWatch, programDir_, saveDir_, ui_));
    p.games.CloseList();
    if (outcome == LauncherOutcome::Started) return Game();
    p.launcher.FormClose();
    status_ = outcome == LauncherOutcome::Closed ? 0 : 1;
    stage_ = Stage::Over;
    return nullptr;
}

LoopWindow* Program::Game() {
    Play& p = *play_;
    // A one-player game its player lets others watch.
    if (!p.form.st.frame.BattleActive && p.launcher.CheckWatch.Checked) {
        p.liveBegun = true;
        const int port = p.net.PortFor(p.launcher.portbar.Position);
        if (const std::string why = p.live.BeginAlone(port, p.form, net::ComputerName()); !why.empty())
            std::fprintf(stderr, "vendrix: no watchers: %s\n", why.c_str());
    }
    timing::NoteStart();
    p.form.StartSequence(p.displayChoice);
    if (!p.graph.Window()) {
        ui_.ShowMessage(p.graph.Error());
        p.form.FormClose();
        status_ = 1;
        stage_ = Stage::Over;
        return nullptr;
    }
    p.input.AttachWindow(p.graph.Window());
    ui_.SetParent(p.graph.Window());
    return Open(Stage::Game, std::make_unique<GameWindow>(p.form, p.graph, &p.battle, [&p] { p.Tick(); }));
}

void Program::AfterGame() {
    window_.reset();
    Play& p = *play_;
    p.live.End();
    // After a lost connection the close steps did not run: release the audio
    // device here (harmless when FormClose already did); SDL_Quit at the end
    // of the program gives the desktop back its display mode.
    p.audio.Stop();
    p.audio.Free();
    ui_.SetParent(nullptr);
    p.input.StopInput();
    status_ = 0;
}

}  // namespace vx
