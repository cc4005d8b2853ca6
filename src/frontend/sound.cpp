#include "frontend/sound.h"

#include "core/state.h"

namespace vx {

void PlayEffect(State& st, Services& svc, sfx::Slot slot) {
    AudioOf(svc).SamplePlayEx(st.sound.SoundEffects[slot]);
}

void SetVolumesTo100(Services& svc) { AudioOf(svc).SetGlobalVolumes(100, 100); }

void StartAudio(State& st, Services& svc) {
    AudioOps& audio = AudioOf(svc);
    SoundState& s = st.sound;
    // Muted, the output is never opened; every later call still runs and
    // simply does nothing.
    if (!s.MuteSfx) {
        audio.Init();
        audio.Start();
        SetVolumesTo100(svc);
    }
    const std::string music = st.frame.ProgramDir + "/music/";
    s.MusicTypeA = audio.MusicLoad(music + "typea.dat");
    s.MusicTypeB = audio.MusicLoad(music + "typeb.dat");
    s.MusicTypeC = audio.MusicLoad(music + "typec.dat");
    s.RocketMusic = audio.MusicLoad(music + "rocket.dat");
    s.TitleMusic = audio.MusicLoad(music + "title.dat");
    audio.MusicPlay(s.TitleMusic);
    SetVolumesTo100(svc);
}

void LoadEffects(State& st, Services& svc) {
    AudioOps& audio = AudioOf(svc);
    for (int i = 0; i < sfx::Count; ++i) {
        uint32_t& slot = st.sound.SoundEffects[i];
        if (slot != 0) audio.SampleFree(slot);
        slot = audio.SampleLoad(st.frame.ProgramDir + sfx::Files[i]);
    }
}

void ApplyTitleTuneRule(State& st, Services& svc) {
    AudioOps& audio = AudioOf(svc);
    int music = 100, sample = 100;
    audio.GetGlobalVolumes(music, sample);
    // A lowered volume means a fade or a game ran since the title: start the
    // tune over. At full volume it is still the title's tune, which plays on.
    if (music < 100)
        audio.MusicPlayEx(st.sound.TitleMusic);
    else
        audio.MusicPlay(st.sound.TitleMusic);
    SetVolumesTo100(svc);
}

void MusicFollowsFade(const State& st, Services& svc) {
    const int f = st.frame.FadeLevel;
    if (f >= 0 && f <= 100) AudioOf(svc).SetGlobalVolumes(f, 100);
}

}  // namespace vx
