// The game form (TForm1): it owns the game's state, its random generator,
// the pictures and fonts, and the 800x600 surface, and it connects the frame
// of the core to the other subsystems by implementing GameHooks, one method
// per hook. It holds no window-system code; the program passes the platform
// objects in, and tests pass none or stand-ins.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/hooks.h"
#include "core/services.h"
#include "core/state.h"
#include "core/tick_input.h"
#include "render/graph_device.h"
#include "render/surface.h"
#include "presentation/assets.h"
#include "replay/recorder.h"

namespace vx {

class BattleNet;

class TForm1 : public GameHooks {
public:
    // Any pointer may be null: that part then does nothing.
    TForm1(AudioOps* audio, InputDevice* input, Ui* ui, GraphDevice* graph = nullptr, BattleNet* net = nullptr);

    State st;
    Rng rng;
    Services svc;
    Assets assets;
    Surface Screen;

    // One-time set-up; `seed` comes from the clock in the program.
    void FormCreate(const std::string& programDir, uint64_t seed);
    // The launcher's START: display mode, the game window, the title. The
    // launcher has already noted the start and hidden itself.
    void StartSequence(const std::string& displayChoice);
    // One logic tick on what the devices and the connection give now.
    void PowerTimerProcess();
    // One logic tick on `in` (the bot and the soak runs script the snapshot).
    void PowerTimerProcess(const TickInput& in);
    // The tick's input: `snap` as the picture of the devices, and what
    // arrived on the connection if this tick exchanges.
    TickInput TakeInput(InputSnapshot snap);
    // One drawing pass onto `s` (nothing is drawn before START): the
    // frame's state step, then the drawing, which only reads.
    void PowerTimerRender(Surface& s);
    // The frame's state step alone (the options pointer's move, the game
    // border's colour), for headless runs that draw nothing.
    void PrepareFrame();
    // Shutdown in order; runs once. Afterwards st.frame.Closed is set.
    void FormClose();
    // A key went down on the game window (Windows virtual-key code).
    void FormKeyDown(int virtualKey, bool shift);

    // --- GameHooks
    std::string ReadKeyFiles() override;
    void CloseBattleSocket() override;
    void StopDevice() override;
    void UnloadFonts() override;

    void GameStarts(int number) override;
    bool LoadGfxSet(int number) override;
    void TileAnimationStep() override;
    void LoadTitlePictures() override;
    void LoadOptionsPictures() override;
    void CloseForm() override;

    void ReadHiScores() override;
    void SaveHiScores() override;
    void Initoptions() override;
    void ScreenTick(vx::Screen screen) override;  // the table of screens.h


    void TakeMultistones() override;
    void BattleGameStep() override;
    void BattleOptionsStep() override;
    void Raise(const MatchEvent& event) override;
    void Exchange(const std::optional<std::string>& received) override;

    // --- replays
    // Every game played is kept here ("" keeps none: the tests and tools
    // that do not ask for it).
    std::string ReplayDir;
    // While a replay is watched its ticks are given their recorded input:
    // nothing is sent, recorded or saved into the player's files.
    bool Replaying = false;
    // The program ends without its close steps (a lost connection) during a
    // game: keep what was played.
    void KeepUnfinishedGame();
    // After every tick while games are recorded, before an ended game is
    // kept: what a live stream of the games follows (`ended` as the
    // recorder said).
    std::function<void(const replay::Recorder& rec, bool ended)> OnRecorded;
    uint64_t ShakeSeed() const { return shake_.SeedNow(); }
    void SeedShake(uint64_t seed) { shake_.Seed(seed); }

private:
    void KeepReplay();
    replay::Recorder recorder_;
    void Report(const std::string& error);

    GraphDevice* graph_;
    BattleNet* net_;
    // What came off the connection for a tick whose exchange did not run (a
    // game that ended into an ending skips it): the next exchange gets it,
    // as the socket kept it before.
    std::string unread_;
    bool exchanged_ = false;
    // Screen shake draws from its own generator so that drawing, which runs
    // at the display's rate, never changes the rules' sequence.
    Rng shake_;
};

}  // namespace vx
