#include "platform/wav.h"

#include <SDL.h>

#include <cstring>
#include <vector>

namespace vx {

std::optional<SampleData> LoadWavFile(const std::string& path) {
    // SDL's default plays whatever part of a cut-short file it can decode;
    // such a file is damaged, so it is refused like any other bad file.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");

    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return std::nullopt;
    SDL_AudioSpec spec{};
    Uint8* raw = nullptr;
    Uint32 rawLength = 0;
    if (!SDL_LoadWAV_RW(file, 1, &spec, &raw, &rawLength)) return std::nullopt;

    std::optional<SampleData> result;
    SDL_AudioCVT cvt;
    if (rawLength > 0 && spec.freq > 0 &&
        SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, spec.freq) >= 0) {
        std::vector<Uint8> work(static_cast<size_t>(rawLength) * cvt.len_mult);
        std::memcpy(work.data(), raw, rawLength);
        cvt.buf = work.data();
        cvt.len = static_cast<int>(rawLength);
        if (SDL_ConvertAudio(&cvt) == 0) {
            const size_t frames = static_cast<size_t>(cvt.len_cvt) / (2 * sizeof(float));
            if (frames > 0) {
                SampleData sample;
                sample.rate = spec.freq;
                sample.frames.resize(frames * 2);
                std::memcpy(sample.frames.data(), work.data(), frames * 2 * sizeof(float));
                result = std::move(sample);
            }
        }
    }
    SDL_FreeWAV(raw);
    return result;
}

}  // namespace vx
