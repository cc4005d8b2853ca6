// The game's software mixer: tracker-module tunes rendered by libopenmpt and
// WAV samples resampled into a pool of voices, mixed to 44100 Hz stereo
// float. It has no device of its own: the audio layer pulls frames from it on
// SDL's audio thread, and tests pull them directly.
//
// Render() never allocates and never touches a file. Every other method is
// for the game thread and holds the mixer's lock only for a few field writes;
// loading and freeing the heavy data happens outside the lock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace openmpt {
class module;
}

namespace vx {

// A decoded sound effect: stereo float frames at the file's own rate.
struct SampleData {
    std::vector<float> frames;  // interleaved left, right
    int rate = 44100;
    int FrameCount() const { return static_cast<int>(frames.size() / 2); }
};

// Reads a tracker module of any format libopenmpt knows, set to repeat for
// ever. Null when the file is missing, unreadable, not a module or too short
// to hold a module's header; `why` then says which (as libopenmpt put it).
std::unique_ptr<openmpt::module> LoadModuleFile(const std::string& path, std::string* why = nullptr);

class Mixer {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChunkFrames = 1024;
    // Twenty effects of five playbacks each fit without stealing.
    static constexpr int kMaxVoices = 128;
    static constexpr int kDefaultPlaybacks = 5;

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Handles are never 0 and never reused; a handle of 0 or one already
    // freed is ignored by every method.
    uint32_t AddMusic(std::unique_ptr<openmpt::module> tune);
    uint32_t AddSample(SampleData sample, int maxPlaybacks = kDefaultPlaybacks);

    // Plays on from where the tune was stopped; a playing tune goes on as is.
    void PlayMusic(uint32_t music);
    // Plays from the given order and row with the player's state reset.
    void RestartMusic(uint32_t music, int order, int row);
    // Silences the tune and keeps its position.
    void StopMusic(uint32_t music);
    bool IsMusicPlaying(uint32_t music) const;
    double MusicPositionSeconds(uint32_t music) const;

    // start in frames of the sample; rate -1 = the sample's own, volume -1 =
    // 100, pan -100 (left) .. 100 (right).
    void PlaySample(uint32_t sample, int start, int rate, int volume, int pan, bool loop);
    int ActivePlaybacks(uint32_t sample) const;

    // 0..100 each; -1 keeps the current value.
    void SetVolumes(int music, int sample);
    int MusicVolume() const;
    int SampleVolume() const;

    void FreeMusic(uint32_t music);
    void FreeSample(uint32_t sample);
    void StopAll();

    // Fills `frames` interleaved stereo frames. Called on the audio thread.
    void Render(float* out, int frames);

private:
    struct Music;
    struct Sample;
    struct Voice {
        const Sample* sample = nullptr;
        uint32_t handle = 0;
        double pos = 0.0;
        double step = 1.0;
        float gainLeft = 1.0f;
        float gainRight = 1.0f;
        bool loop = false;
        uint64_t startSerial = 0;
    };

    void RenderChunk(float* out, int frames);
    void MixVoice(Voice& voice, float* out, int frames, float globalGain);
    Voice* VoiceFor(uint32_t sample, int maxPlaybacks);

    mutable std::mutex lock_;
    std::unordered_map<uint32_t, std::unique_ptr<Music>> music_;
    std::unordered_map<uint32_t, std::unique_ptr<Sample>> samples_;
    Voice voices_[kMaxVoices];
    std::vector<float> scratch_;  // one chunk of tune output, sized once
    uint32_t nextHandle_ = 1;
    uint64_t nextSerial_ = 1;
    int musicVolume_ = 100;
    int sampleVolume_ = 100;
};

}  // namespace vx
