// The front end's rig: a State wired to the shared doubles.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/services.h"
#include "core/state.h"
#include "doubles/recording_audio.h"
#include "doubles/recording_hooks.h"
#include "doubles/recording_ui.h"
#include "doubles/scripted_input.h"

namespace vx::test {

// A State wired to the stand-ins.
struct Rig {
    State st;
    Rng rng{7};
    RecordingAudio audio;
    ScriptedInput input;
    RecordingUi ui;
    RecordingHooks hooks;
    Services svc{&rng, &audio, &input, &ui};
};

}  // namespace vx::test
