// Stand-ins for the services and seams, and a small driver around State,
// so that tests play the rules tick by tick without a window or files.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/frame.h"
#include "core/game.h"
#include "core/hooks.h"
#include "core/services.h"
#include "core/state.h"
#include "doubles/recording_audio.h"
#include "doubles/recording_ui.h"
#include "doubles/scripted_input.h"

namespace vx::test {

using TestUi = RecordingUi;

// Records the name of every seam called; behaviours can be plugged in.
class TestHooks : public GameHooks {
public:
    std::vector<std::string> calls;
    std::function<void()> onOptions, onTitel, onHiscore, onRocket, onModebend, onInitoptions;
    std::string keyFileError;

    std::string ReadKeyFiles() override { return Note("ReadKeyFiles"), keyFileError; }
    void CloseBattleSocket() override { Note("CloseBattleSocket"); }
    void StopDevice() override { Note("StopDevice"); }
    void UnloadFonts() override { Note("UnloadFonts"); }
    bool LoadGfxSet(int n) override { return Note("LoadGfxSet " + std::to_string(n)), gfxLoads; }
    void ReadHiScores() override { Note("ReadHiScores"); }
    void SaveHiScores() override { Note("SaveHiScores"); }
    void Initoptions() override { Note("Initoptions"), Run(onInitoptions); }
    void TitelTick() override { Note("TitelTick"), Run(onTitel); }
    void OptionsTick() override { Note("OptionsTick"), Run(onOptions); }
    void HiscoreTick() override { Note("HiscoreTick"), Run(onHiscore); }
    void RocketlaunchTick() override { Note("RocketlaunchTick"), Run(onRocket); }
    void ModebendTick() override { Note("ModebendTick"), Run(onModebend); }
    void TakeMultistones() override { Note("TakeMultistones"); }
    void BattleGameStep() override { Note("BattleGameStep"); }
    void Exchange() override { Note("Exchange"); }

    bool gfxLoads = true;
    int Count(const std::string& call) const;

private:
    void Note(const std::string& c) { calls.push_back(c); }
    static void Run(const std::function<void()>& f) {
        if (f) f();
    }
};

struct Harness {
    State st;
    Rng rng{1};
    RecordingAudio audio;
    ScriptedInput input;
    TestUi ui;
    TestHooks hooks;
    Services svc{&rng, &audio, &input, &ui};

    Harness();
    void Tick() { PowerTimerProcess(st, svc, hooks); }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }
    void Down(uint16_t scanCode) { input.snapshot.Keys[scanCode] = 0x80; }
    void Up(uint16_t scanCode) { input.snapshot.Keys[scanCode] = 0; }
    // Starts a game and skips the fade-in and countdown; the piece waits in
    // its entry arm until the gravity timer says otherwise.
    void StartInMove(int mode = 0, int fallTimer = 1000);
    // Fills the ten cells of row y (x 11..20) or column x (y 11..20).
    void FillRow(int y);
    void FillColumn(int x);
    // Plays ticks until the phase is `phase` again (at most `limit`); returns the count.
    int TicksUntil(Phase phase, int limit = 2000);
};

}  // namespace vx::test
