// The sound of the front-end screens: audio start-up, the effects reloaded on
// every options visit, the title tune and the music that follows a fade-out.
#pragma once

#include "core/names.h"
#include "core/service_access.h"
#include "core/state_fwd.h"

namespace vx {

// Fire and forget, at the sample's own rate and full volume.
void PlayEffect(State& st, Services& svc, sfx::Slot slot);
void SetVolumesTo100(Services& svc);

// First set-up of the title: the output (unless muted), the five tunes and
// the title tune playing.
void StartAudio(State& st, Services& svc);

// Every options set-up: all twenty effects loaded afresh, then the title
// tune restarted when something turned the music down (a game, an ending),
// left playing on otherwise.
void LoadEffects(State& st, Services& svc);
void ApplyTitleTuneRule(State& st, Services& svc);

// A screen fading out takes the music down with it over its last 100 steps.
void MusicFollowsFade(const State& st, Services& svc);

}  // namespace vx
