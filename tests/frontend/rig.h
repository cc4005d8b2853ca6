// The front end's rig: the shared service doubles and recording hooks.
#pragma once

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
#include "doubles/scripted_input.h"

namespace vx::test {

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
