#include "platform/wav.h"

#include <SDL.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace vx {
namespace {

// The largest sound file we take; the game's effects are well under a second.
constexpr size_t kMaxWavBytes = 64u << 20;

uint32_t Le32(const std::vector<Uint8>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// SDL allocates what a chunk header claims before it finds the file short,
// so a few damaged bytes could ask for gigabytes. Every chunk must fit in
// the bytes that are really there.
bool ChunksFit(const std::vector<Uint8>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const uint64_t length = Le32(b, at + 4);
        if (length > b.size() - at - 8) return false;
        at += 8 + static_cast<size_t>(length) + (length & 1);
    }
    return true;
}

}  // namespace

std::optional<SampleData> LoadWavFile(const std::string& path) {
    // SDL's default plays whatever part of a cut-short file it can decode;
    // such a file is damaged, so it is refused like any other bad file.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");

    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<Uint8> bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0 || static_cast<uint64_t>(size) > kMaxWavBytes) return std::nullopt;
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    if (!ChunksFit(bytes)) return std::nullopt;

    SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!file) return std::nullopt;
    SDL_AudioSpec format{};
    Uint8* raw = nullptr;
    Uint32 rawLength = 0;
    if (!SDL_LoadWAV_RW(file, 1, &format, &raw, &rawLength)) return std::nullopt;

    std::optional<SampleData> result;
    SDL_AudioCVT cvt;
    if (rawLength > 0 && format.freq > 0 &&
        SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, 2, format.freq) >= 0) {
        std::vector<Uint8> work(static_cast<size_t>(rawLength) * cvt.len_mult);
        std::memcpy(work.data(), raw, rawLength);
        cvt.buf = work.data();
        cvt.len = static_cast<int>(rawLength);
        if (SDL_ConvertAudio(&cvt) == 0) {
            const size_t frames = static_cast<size_t>(cvt.len_cvt) / (2 * sizeof(float));
            if (frames > 0) {
                SampleData sample;
                sample.rate = format.freq;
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
