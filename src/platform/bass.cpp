/*
 * Wraps one process-wide mixer and SDL audio device in free functions. The mixer pointer doubles
 * as the on/off switch: each call looks it up first and, while it is null, does nothing or answers
 * with a default. Once the output is started, SDL calls FillDevice whenever it needs sound, while
 * the game's calls change that same mixer.
 */
#include "platform/bass.h"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <utility>

#include <libopenmpt/libopenmpt.hpp>

#include "audio/mixer.h"
#include "platform/wav.h"

namespace vx {
namespace {

// At 44100 Hz, 1024 frames keep an effect within about 25 ms of its call.
constexpr Uint16 kDeviceFrames = 1024;

// mixer is non-null exactly while device is open: BASS_Init sets both after its last step that can
// fail, and BASS_Free clears both.
struct AudioLibrary {
    std::unique_ptr<Mixer> mixer;
    SDL_AudioDeviceID device = 0;
    int streamVolume = 100;
};

AudioLibrary& Library() {
    static AudioLibrary library;
    return library;
}

Mixer* ActiveMixer() { return Library().mixer.get(); }

void SDLCALL FillDevice(void* userdata, Uint8* stream, int len) {
    auto* mixer = static_cast<Mixer*>(userdata);
    // len counts bytes, and a stereo frame is two 4-byte floats: 8192 bytes make 1024 frames.
    mixer->Render(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

bool BASS_Init(int device) {
    AudioLibrary& lib = Library();
    if (lib.mixer) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;

    auto mixer = std::make_unique<Mixer>();
    SDL_AudioSpec want{};
    want.freq = Mixer::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = FillDevice;
    // SDL keeps this raw pointer. Moving the unique_ptr into the library below does not move the
    // Mixer itself, so the pointer stays valid until BASS_Free.
    want.userdata = mixer.get();
    const char* name = device >= 0 ? SDL_GetAudioDeviceName(device, 0) : nullptr;
    // SDL takes a null name as the default output, so an index without a name has to fail here
    // rather than open another device.
    if (device >= 0 && !name) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // No allowed changes: SDL converts to whatever the hardware takes, so
    // the mixer always renders exactly this format. Opened paused.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(name, 0, &want, nullptr, 0);
    // The library is still untouched here and the local mixer goes with the return, so BASS_Init
    // can be tried again.
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    lib.mixer = std::move(mixer);
    lib.device = id;
    lib.streamVolume = 100;
    return true;
}

void BASS_Start() {
    if (ActiveMixer()) SDL_PauseAudioDevice(Library().device, 0);
}

uint32_t BASS_MusicLoad(const std::string& path) {
    Mixer* mixer = ActiveMixer();
    if (!mixer) return 0;
    // The game never checks a load: a tune that does not load is silent, and
    // this line is all that says why.
    std::string why;
    auto tune = LoadModuleFile(path, &why);
    if (!tune) std::fprintf(stderr, "vendrix: the tune \"%s\" does not play: %s\n", path.c_str(), why.c_str());
    return mixer->AddMusic(std::move(tune));
}

void BASS_MusicPlay(uint32_t music) {
    if (Mixer* mixer = ActiveMixer()) mixer->PlayMusic(music);
}

void BASS_MusicPlayEx(uint32_t music, int order, int row) {
    if (Mixer* mixer = ActiveMixer()) mixer->RestartMusic(music, order, row);
}

void BASS_ChannelStop(uint32_t music) {
    if (Mixer* mixer = ActiveMixer()) mixer->StopMusic(music);
}

uint32_t BASS_SampleLoad(const std::string& path, int maxPlaybacks) {
    Mixer* mixer = ActiveMixer();
    if (!mixer) return 0;
    std::optional<SampleData> sample = LoadWavFile(path);
    // Unlike a tune, an effect that does not load gives 0 without a message.
    return sample ? mixer->AddSample(std::move(*sample), maxPlaybacks) : 0;
}

void BASS_SamplePlayEx(uint32_t sample, int start, int rate, int volume, int pan, bool loop) {
    if (Mixer* mixer = ActiveMixer()) mixer->PlaySample(sample, start, rate, volume, pan, loop);
}

void BASS_SetGlobalVolumes(int music, int sample, int stream) {
    Mixer* mixer = ActiveMixer();
    if (!mixer) return;
    mixer->SetVolumes(music, sample);
    // 250 is kept as 100; a negative value leaves the old one.
    if (stream >= 0) Library().streamVolume = stream > 100 ? 100 : stream;
}

void BASS_GetGlobalVolumes(int& music, int& sample, int& stream) {
    Mixer* mixer = ActiveMixer();
    // Without a mixer the volumes read as full, so a caller looking for a lowered volume finds
    // none.
    music = mixer ? mixer->MusicVolume() : 100;
    sample = mixer ? mixer->SampleVolume() : 100;
    stream = mixer ? Library().streamVolume : 100;
}

void BASS_SampleFree(uint32_t sample) {
    if (Mixer* mixer = ActiveMixer()) mixer->FreeSample(sample);
}

void BASS_MusicFree(uint32_t music) {
    if (Mixer* mixer = ActiveMixer()) mixer->FreeMusic(music);
}

void BASS_Stop() {
    Mixer* mixer = ActiveMixer();
    if (!mixer) return;
    // The device is paused before the mixer is emptied; both stay in place, so BASS_Start can
    // resume.
    SDL_PauseAudioDevice(Library().device, 1);
    mixer->StopAll();
}

void BASS_Free() {
    AudioLibrary& lib = Library();
    if (!lib.mixer) return;
    // Closing waits for a running callback, so the mixer is no longer in use.
    SDL_CloseAudioDevice(lib.device);
    lib.device = 0;
    lib.mixer.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace vx
