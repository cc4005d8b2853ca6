// Stand-ins for the front end's services: the shared audio recorder and
// message box, an input device fed from a script, and recording hooks.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/hooks.h"
#include "core/services.h"
#include "core/state.h"
#include "doubles/recording_audio.h"
#include "doubles/recording_ui.h"

namespace vx::test {

// Hands out scripted snapshots; when the script is empty it repeats the last.
class ScriptedInput : public InputDevice {
public:
    std::deque<InputSnapshot> script;
    InputSnapshot last;
    int updates = 0, serviced = 0;
    bool cursorShown = false;

    InputSnapshot UpdateInput() override {
        ++updates;
        if (!script.empty()) {
            last = script.front();
            script.pop_front();
        }
        return last;
    }
    void ServiceWindow() override { ++serviced; }
    void ShowCursor(bool visible) override { cursorShown = visible; }
};

// Counts the seams the front end reaches through.
class RecordingHooks : public GameHooks {
public:
    std::vector<std::string> calls;
    State* st = nullptr;  // to look at MayProcess while a frame is drawn
    bool mayProcessWhenRendered = true;

    void LoadTitlePictures() override { calls.push_back("title pictures"); }
    void LoadOptionsPictures() override { calls.push_back("options pictures"); }
    void RenderNow() override {
        calls.push_back("render");
        if (st) mayProcessWhenRendered = st->frame.MayProcess;
    }
    void CloseForm() override { calls.push_back("close"); }
    void BattleOptionsStep() override { calls.push_back("battle step"); }
    bool LoadGfxSet(int) override { return gfxLoads; }
    bool gfxLoads = true;
};

// A State wired to the stand-ins.
struct Rig {
    State st;
    Rng rng{7};
    RecordingAudio audio;
    ScriptedInput input;
    RecordingUi ui;
    RecordingHooks hooks;
    Services svc{&rng, &audio, &input, &ui};

    Rig() { hooks.st = &st; }
};

}  // namespace vx::test
