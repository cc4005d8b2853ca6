/*
 * Mixes playing tunes and sample voices into stereo float output. Tunes and samples are added
 * first and named by a handle from then on. Play calls only set a flag or fill a voice; the sound
 * is made later, when Render walks the output in chunks and RenderChunk adds tunes, then voices,
 * then limits the sum. One mutex guards the maps, the voices and the volumes, so a change made by
 * the game takes effect between two Render calls and not in the middle of one.
 */
#include "audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <ostream>

#include <libopenmpt/libopenmpt.hpp>

namespace vx {

struct Mixer::Music {
    std::unique_ptr<openmpt::module> tune;
    bool playing = false;
};

// A playing voice points straight at this and reads its frames, so it must outlive each voice that
// uses it; FreeSample clears those voices first.
struct Mixer::Sample {
    SampleData data;
    int maxPlaybacks = kDefaultPlaybacks;
};

namespace {

// libopenmpt keeps a reference to its log for the module's whole life and may
// write to it while rendering; a stream without a buffer swallows everything
// and outlives every module.
std::ostream& SilentLog() {
    static std::ostream silent(nullptr);
    return silent;
}

// Negative keeps the current value and anything above 100 becomes 100. PlaySample passes 100 as
// the current value, so there -1 means full volume.
int ClampVolume(int value, int current) {
    return value < 0 ? current : std::min(value, 100);
}

}  // namespace

std::unique_ptr<openmpt::module> LoadModuleFile(const std::string& path, std::string* why) {
    const auto fail = [why](std::string reason) -> std::unique_ptr<openmpt::module> {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    std::ifstream file(path, std::ios::binary);
    if (!file) return fail("it cannot be opened");
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return fail("it cannot be read");
    if (bytes.empty()) return fail("it is empty");
    try {
        // libopenmpt reads within the bytes it is given: a file cut inside
        // its patterns or sample data loads with the missing part silent.
        auto tune = std::make_unique<openmpt::module>(bytes, SilentLog());
        tune->set_repeat_count(-1);
        return tune;
    } catch (const std::exception& e) {
        return fail(std::string("it is not a tune libopenmpt can play: ") + e.what());
    } catch (...) {
        return fail("it is not a tune libopenmpt can play");
    }
}

Mixer::Mixer() : scratch_(kChunkFrames * 2) {}

// Defined here because the maps' owned types are complete only in this file.
Mixer::~Mixer() = default;

uint32_t Mixer::AddMusic(std::unique_ptr<openmpt::module> tune) {
    if (!tune) return 0;
    auto music = std::make_unique<Music>();
    music->tune = std::move(tune);
    std::lock_guard<std::mutex> guard(lock_);
    uint32_t handle = nextHandle_++;
    music_.emplace(handle, std::move(music));
    return handle;
}

uint32_t Mixer::AddSample(SampleData data, int maxPlaybacks) {
    // An empty sample must be refused: PlaySample and MixVoice both divide by the frame count when
    // they wrap a loop.
    if (data.FrameCount() == 0 || data.rate <= 0) return 0;
    auto sample = std::make_unique<Sample>();
    sample->data = std::move(data);
    // A limit of at least 1 ensures that VoiceFor has a playback to hand back once the limit is
    // reached.
    sample->maxPlaybacks = std::clamp(maxPlaybacks, 1, kMaxVoices);
    std::lock_guard<std::mutex> guard(lock_);
    uint32_t handle = nextHandle_++;
    samples_.emplace(handle, std::move(sample));
    return handle;
}

void Mixer::PlayMusic(uint32_t music) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = music_.find(music);
    if (it != music_.end()) it->second->playing = true;
}

void Mixer::RestartMusic(uint32_t music, int order, int row) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = music_.find(music);
    if (it == music_.end()) return;
    try {
        // Moves the tune under the lock, since Render reads from the same module. Negative values
        // mean the start; if the module throws, the tune is left stopped.
        it->second->tune->set_position_order_row(std::max(order, 0), std::max(row, 0));
        it->second->playing = true;
    } catch (...) {
        it->second->playing = false;
    }
}

void Mixer::StopMusic(uint32_t music) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = music_.find(music);
    if (it != music_.end()) it->second->playing = false;
}

bool Mixer::IsMusicPlaying(uint32_t music) const {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = music_.find(music);
    return it != music_.end() && it->second->playing;
}

double Mixer::MusicPositionSeconds(uint32_t music) const {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = music_.find(music);
    return it == music_.end() ? 0.0 : it->second->tune->get_position_seconds();
}

// Picks the voice to overwrite; the caller holds the lock. At its limit a sample replaces its own
// oldest playback even while other voices are idle: with a limit of 5, the sixth start takes over
// the first. Below the limit an idle voice is used, and only when none is left does the oldest
// voice of any sample give way.
Mixer::Voice* Mixer::VoiceFor(uint32_t sample, int maxPlaybacks) {
    Voice* oldestOfSample = nullptr;
    Voice* oldest = nullptr;
    Voice* idle = nullptr;
    int playing = 0;
    for (Voice& voice : voices_) {
        if (!voice.sample) {
            if (!idle) idle = &voice;
            continue;
        }
        if (!oldest || voice.startSerial < oldest->startSerial) oldest = &voice;
        if (voice.handle != sample) continue;
        ++playing;
        if (!oldestOfSample || voice.startSerial < oldestOfSample->startSerial) oldestOfSample = &voice;
    }
    if (playing >= maxPlaybacks) return oldestOfSample;
    return idle ? idle : oldest;
}

void Mixer::PlaySample(uint32_t sample, int start, int rate, int volume, int pan, bool loop) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = samples_.find(sample);
    if (it == samples_.end()) return;
    const Sample& source = *it->second;
    const int frames = source.data.FrameCount();
    start = std::max(start, 0);
    // A start past the end plays nothing, unless looping, where it wraps: frame 1000 of a
    // 300-frame sample becomes frame 100.
    if (start >= frames) {
        if (!loop) return;
        start %= frames;
    }
    const int playRate = std::clamp(rate < 0 ? source.data.rate : rate, 100, 384000);
    const float gain = ClampVolume(volume, 100) / 100.0f;
    pan = std::clamp(pan, -100, 100);

    Voice& voice = *VoiceFor(sample, source.maxPlaybacks);
    voice.sample = &source;
    voice.handle = sample;
    voice.pos = start;
    // Source frames to advance per output frame: a 22050 Hz sample moves 0.5 at a time, so each of
    // its frames spans two output frames.
    voice.step = static_cast<double>(playRate) / kRate;
    // Panning only lowers the far side: pan 50 gives left 0.5 and right 1.0 times the gain, and
    // pan 0 leaves both at full gain.
    voice.gainLeft = gain * (pan > 0 ? (100 - pan) / 100.0f : 1.0f);
    voice.gainRight = gain * (pan < 0 ? (100 + pan) / 100.0f : 1.0f);
    voice.loop = loop;
    // Serials grow with each start, which is how VoiceFor tells the oldest playback.
    voice.startSerial = nextSerial_++;
}

int Mixer::ActivePlaybacks(uint32_t sample) const {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<int>(std::count_if(std::begin(voices_), std::end(voices_), [&](const Voice& v) {
        // Idle voices carry handle 0, so the pointer is tested too, or asking for handle 0 would
        // count them.
        return v.sample && v.handle == sample;
    }));
}

void Mixer::SetVolumes(int music, int sample) {
    std::lock_guard<std::mutex> guard(lock_);
    musicVolume_ = ClampVolume(music, musicVolume_);
    sampleVolume_ = ClampVolume(sample, sampleVolume_);
}

int Mixer::MusicVolume() const {
    std::lock_guard<std::mutex> guard(lock_);
    return musicVolume_;
}

int Mixer::SampleVolume() const {
    std::lock_guard<std::mutex> guard(lock_);
    return sampleVolume_;
}

void Mixer::FreeMusic(uint32_t music) {
    decltype(music_)::node_type released;  // destroyed after the lock is let go
    std::lock_guard<std::mutex> guard(lock_);
    released = music_.extract(music);
}

void Mixer::FreeSample(uint32_t sample) {
    // Declared before the guard, so the sample's frames are freed after the lock is released.
    decltype(samples_)::node_type released;
    std::lock_guard<std::mutex> guard(lock_);
    for (Voice& voice : voices_) {
        if (voice.handle == sample) voice = Voice{};
    }
    released = samples_.extract(sample);
}

// Tunes and samples stay loaded under their handles, and a tune keeps its position for PlayMusic
// to go on from.
void Mixer::StopAll() {
    std::lock_guard<std::mutex> guard(lock_);
    for (auto& entry : music_) entry.second->playing = false;
    for (Voice& voice : voices_) voice = Voice{};
}

void Mixer::Render(float* out, int frames) {
    std::lock_guard<std::mutex> guard(lock_);
    while (frames > 0) {
        // A chunk never exceeds what scratch_ holds: 2500 frames are rendered as 1024, 1024 and
        // 452.
        const int chunk = std::min(frames, kChunkFrames);
        RenderChunk(out, chunk);
        out += chunk * 2;
        frames -= chunk;
    }
}

void Mixer::RenderChunk(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * frames * 2);

    const float musicGain = musicVolume_ / 100.0f;
    for (auto& entry : music_) {
        Music& music = *entry.second;
        if (!music.playing) continue;
        std::size_t got = 0;
        try {
            // If this throws, got stays 0, so nothing from scratch_ is mixed and the tune is
            // stopped.
            got = music.tune->read_interleaved_stereo(kRate, frames, scratch_.data());
        } catch (...) {
            music.playing = false;
        }
        for (std::size_t i = 0; i < got * 2; ++i) out[i] += scratch_[i] * musicGain;
    }

    const float sampleGain = sampleVolume_ / 100.0f;
    for (Voice& voice : voices_) {
        if (voice.sample) MixVoice(voice, out, frames, sampleGain);
    }

    // Limited once, after everything is added, so loud parts may cancel first: 0.8 and 0.7 sum to
    // 1.5 and come out as 1.0.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// Adds one voice to what is already in out, resampling by linear interpolation. The position is
// kept in the voice, so the next chunk continues where this one ended.
void Mixer::MixVoice(Voice& voice, float* out, int frames, float globalGain) {
    const float* data = voice.sample->data.frames.data();
    const int count = voice.sample->data.FrameCount();
    const float left = voice.gainLeft * globalGain;
    const float right = voice.gainRight * globalGain;
    for (int i = 0; i < frames; ++i) {
        // Checked before each read, as a step may pass the end. A finished voice is reset to idle,
        // ready for reuse.
        if (voice.pos >= count) {
            if (!voice.loop) {
                voice = Voice{};
                return;
            }
            // Keeps the fraction, so the loop stays in step: 100.5 in a 100-frame sample becomes
            // 0.5.
            voice.pos = std::fmod(voice.pos, count);
        }
        const int at = static_cast<int>(voice.pos);
        const float frac = static_cast<float>(voice.pos - at);
        // The last frame blends with the loop start, or holds when not looping.
        const int next = at + 1 < count ? at + 1 : (voice.loop ? 0 : at);
        // At position 2.25, with 0.4 in frame 2 and 0.8 in frame 3, this gives 0.5.
        const float l = data[at * 2] + (data[next * 2] - data[at * 2]) * frac;
        const float r = data[at * 2 + 1] + (data[next * 2 + 1] - data[at * 2 + 1]) * frac;
        out[i * 2] += l * left;
        out[i * 2 + 1] += r * right;
        voice.pos += voice.step;
    }
}

}  // namespace vx
