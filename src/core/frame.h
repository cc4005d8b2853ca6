// The application frame: one-time set-up of the game form, the 50-per-second
// logic tick with its dispatch by screen, and shutdown.
#pragma once

#include "core/hooks.h"
#include "core/services.h"
#include "core/state_fwd.h"
#include "core/tick_input.h"

namespace vx {

// The options, bindings and shared sequence a new game form starts with,
// without reading a file: every headless form (the simulator, a replay
// check) starts from them.
void FormDefaults(State& st);

// One-time set-up of the game form; `programDir` is the current folder.
void FormCreate(State& st, Services& svc, GameHooks& hooks, const std::string& programDir);

// One logic tick (called 50 times a second) on what the world gave it.
void PowerTimerProcess(State& st, Services& svc, GameHooks& hooks, const TickInput& in);

// Whether the coming tick exchanges battle messages, so that whoever makes
// its input reads the connection then (and only then, as the game always has).
bool ExchangesNextTick(const FrameState& fr);

// Shutdown in order; sets st.frame.Closed.
void FormClose(State& st, Services& svc, GameHooks& hooks);

}  // namespace vx
