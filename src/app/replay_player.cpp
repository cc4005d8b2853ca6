/*
 * Replays a recorded game in its own window and reports through the exit status how that went. The
 * file is read before any window opens, then a form seeded from the recording is started and
 * handed to a ReplayWatch. Each pass of the loop takes key events, sets the timer's pause and
 * speed, lets the timer step the watch and draw, and waits for the pacer. The loop ends when the
 * watch has no more steps or the viewer quits.
 */
#include "app/replay_player.h"

#include <SDL.h>

#include "app/form/replay_watch.h"
#include "platform/bass_audio.h"
#include "platform/power_timer.h"
#include "platform/sdl_graph.h"
#include "replay/keep.h"

namespace vx {

namespace {

constexpr int kFastFactor = 4;

// Space and Escape act on their key-down; the right arrow is read as held.
struct Viewer {
    bool paused = false;
    bool quit = false;

    // Auto-repeated key-downs are dropped, otherwise holding Space would flip the pause over and
    // over.
    void Handle(const SDL_Event& e) {
        if (e.type == SDL_QUIT) quit = true;
        if (e.type != SDL_KEYDOWN || e.key.repeat) return;
        if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) quit = true;
        if (e.key.keysym.scancode == SDL_SCANCODE_SPACE) paused = !paused;
    }
    static bool Fast() { return SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_RIGHT] != 0; }
};

}  // namespace

int RunReplayWindow(const std::string& file, const std::string& programDir, const std::string& saveDir, SdlUi& ui) {
    std::string error;
    replay::Replay rep;
    if (!replay::ReadReplayFile(file, rep, error)) {
        ui.ShowMessage("Cannot play the replay \"" + file + "\": " + error);
        return 2;
    }

    // The form is given pointers to the audio and the graph, so both are declared before it and
    // destroyed after it.
    BassAudio audio;
    SdlPowerGraph graph(programDir);
    TForm1 form(&audio, nullptr, &ui, &graph, nullptr);
    form.st.frame.SaveDir = saveDir;
    // The generator state is taken from the recording here, before rep is moved into the watch
    // below.
    form.FormCreate(programDir, rep.start.RngState);
    form.StartSequence("Window Full");
    if (!graph.Window()) {
        ui.ShowMessage(graph.Error());
        form.FormClose();
        return 1;
    }
    ui.SetParent(graph.Window());
    // The options visit loads the sound effects the game plays.
    form.Initoptions();
    ReplayWatch watch(form, std::move(rep));
    if (!watch.Begin()) {
        form.FormClose();
        ui.SetParent(nullptr);
        return 2;
    }

    Viewer viewer;
    bool over = false;
    PowerTimer timer;
    timer.OnProcess = [&] {
        // Once Step has returned false it is not called again, even if another tick fires before
        // the loop sees the flag.
        if (!over) over = !watch.Step();
    };
    timer.OnRender = [&] {
        form.PowerTimerRender(form.Screen);
        graph.PresentFrame(form.Screen);
    };
    PassPacer pacer(graph.HasVsync());
    double elapsed = 0;
    while (!over && !viewer.quit) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            const bool wasPaused = viewer.paused;
            viewer.Handle(e);
            // The audio is touched only when the pause state really flipped, not on each event.
            if (viewer.paused != wasPaused) viewer.paused ? audio.Stop() : audio.Start();
        }
        timer.MayProcess = !viewer.paused;
        // Holding the right arrow raises the tick rate from 50 to 50 * 4 = 200.
        timer.FPS = Viewer::Fast() ? 50 * kFastFactor : 50;
        timer.Pass(elapsed);
        // While paused no tick is due, so the pacer's minimum pass length sets the wait instead.
        elapsed = pacer.EndPass(timer.MayProcess ? timer.SecondsToNextTick() : pacer.MinPassSeconds());
    }
    // As vendrix-sim --replay says it: a game that played differently from
    // its record is no faithful replay, even when it looked like one.
    const replay::Difference& first = watch.First();
    if (first.found)
        ui.ShowMessage("The replay \"" + file + "\" played differently from its record: differs at tick " +
                       std::to_string(first.tick) + ": " + first.what);
    form.FormClose();
    ui.SetParent(nullptr);
    // A difference found before the viewer quit early still gives 3.
    return first.found ? 3 : 0;
}

}  // namespace vx
