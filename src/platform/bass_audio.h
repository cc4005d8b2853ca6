// The game's audio service backed by the real sound operations.
#pragma once

#include "core/services.h"
#include "platform/bass.h"

namespace vx {

// Passes audio service calls straight to the BASS_ functions and holds no state, so all instances
// share one output and mixer. It fixes what the interface leaves out: the default device, five
// playbacks per effect, and effects played centred, unlooped and from their first frame.
class BassAudio : public AudioOps {
public:
    // The result is dropped: after a failed open the later calls do nothing.
    void Init() override { BASS_Init(-1); }
    void Start() override { BASS_Start(); }
    uint32_t MusicLoad(const std::string& path) override { return BASS_MusicLoad(path); }
    uint32_t SampleLoad(const std::string& path) override { return BASS_SampleLoad(path, 5); }
    void MusicPlay(uint32_t music) override { BASS_MusicPlay(music); }
    void MusicPlayEx(uint32_t music) override { BASS_MusicPlayEx(music, 0, 0); }
    void ChannelStop(uint32_t music) override { BASS_ChannelStop(music); }
    void SamplePlayEx(uint32_t sample, int rate, int volume) override {
        BASS_SamplePlayEx(sample, 0, rate, volume, 0, false);
    }
    void SetGlobalVolumes(int music, int sample) override { BASS_SetGlobalVolumes(music, sample, -1); }
    void GetGlobalVolumes(int& music, int& sample) override {
        int stream = 0;
        BASS_GetGlobalVolumes(music, sample, stream);
    }
    void SampleFree(uint32_t sample) override { BASS_SampleFree(sample); }
    void MusicFree(uint32_t music) override { BASS_MusicFree(music); }
    void Stop() override { BASS_Stop(); }
    void Free() override { BASS_Free(); }
};

}  // namespace vx
