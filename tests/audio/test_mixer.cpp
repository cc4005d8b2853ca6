/*
 * Runs the mixer by pulling blocks of stereo floats from it directly, so time in these tests is
 * the number of frames pulled. Samples of constant level make the sum of playbacks readable from a
 * single value, and a small module written to a temporary folder supplies the music. The later
 * tests turn to the file loaders, with good, cut and garbled input. Because a pull moves the
 * playbacks on, the order and length of the pulls are part of what each test asserts.
 */
#include "audio/mixer.h"

#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/audio_files.h"
#include "platform/wav.h"

namespace vx {
namespace {

using test::Bytes;
using test::MakeMod;
using test::MakeWav;
using test::TempFolder;

// A sample holding the same value on both sides in every frame, so that
// mixed levels can be read off exactly.
SampleData Constant(float value, int frames, int rate = 44100) {
    // Frames are interleaved left and right, hence twice as many values as frames.
    SampleData s;
    s.rate = rate;
    s.frames.assign(static_cast<size_t>(frames) * 2, value);
    return s;
}

// Also used with the result dropped, just to move time forward.
std::vector<float> Pull(Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    mixer.Render(out.data(), frames);
    return out;
}

float Peak(const std::vector<float>& out) {
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    return peak;
}

// Frames after which the output stays silent.
int SoundingFrames(const std::vector<float>& out) {
    // Searches from the end, with i one past the value looked at so that the unsigned index cannot
    // wrap below zero. A last sounding value at index 8819 belongs to frame 4409, which makes 4410
    // frames.
    for (size_t i = out.size(); i > 0; --i) {
        if (out[i - 1] != 0.0f) return static_cast<int>((i - 1) / 2 + 1);
    }
    return 0;
}

// Gives a frame count for Pull, with any fraction dropped.
int Seconds(double s) { return static_cast<int>(s * Mixer::kRate); }

// Holds a mixer with one tune loaded but not started. A failed load ends in handle 0, which the
// assertion in SetUp catches before the test body runs.
class MixerWithTune : public testing::Test {
protected:
    void SetUp() override {
        tune = mixer.AddMusic(LoadModuleFile(folder.Write("tune.dat", MakeMod())));
        ASSERT_NE(tune, 0u);
    }
    TempFolder folder;
    Mixer mixer;
    uint32_t tune = 0;
};

// One sample sounds at most five times at once. Each playback adds 0.1, so the output level counts
// those still running.
TEST(Mixer, SixthPlaybackTakesOverTheLongestPlaying) {
    Mixer mixer;
    const uint32_t s = mixer.AddSample(Constant(0.1f, 1000));
    mixer.PlaySample(s, 0, -1, -1, 0, false);      // A at frame 0
    Pull(mixer, 100);
    for (int i = 0; i < 4; ++i) mixer.PlaySample(s, 0, -1, -1, 0, false);  // B..E at 100
    Pull(mixer, 100);
    EXPECT_EQ(mixer.ActivePlaybacks(s), 5);
    mixer.PlaySample(s, 0, -1, -1, 0, false);      // F at 200 replaces A
    EXPECT_EQ(mixer.ActivePlaybacks(s), 5);

    // Frame f of the timeline is at index (f - 200) * 2, the left side. Frame 1050 tells which
    // playback gave way: had F replaced B instead of A, only C, D, E and F would sound there, at
    // 0.4.
    const std::vector<float> out = Pull(mixer, 1100);  // frames 200..1300
    struct { int frame; float level; } expected[] = {
        {500, 0.5f},   // five together
        {1050, 0.5f},  // A would have ended at 1000: B..F still sound
        {1150, 0.1f},  // B..E ended at 1100, F alone
        {1250, 0.0f},
    };
    for (const auto& e : expected) {
        EXPECT_NEAR(out[(e.frame - 200) * 2], e.level, 1e-5) << "frame " << e.frame;
    }
}

// A play rate of -1 means the sample's own rate. The length is 4410 frames times the output rate
// over the play rate: 4410 * 44100 / 22050 = 8820.
TEST(Mixer, RateSetsDurationWithLinearInterpolation) {
    struct Case { int sampleRate, playRate, frames; } cases[] = {
        {44100, -1, 4410},     // own rate
        {44100, 22050, 8820},  // half speed lasts twice as long
        {44100, 88200, 2205},
        {22050, -1, 8820},     // a 22050 Hz file at its own rate
    };
    for (const Case& c : cases) {
        Mixer mixer;
        SampleData ramp = Constant(0.0f, 4410, c.sampleRate);
        // The ramp starts at 1e-4 rather than 0, so the first frame is distinguishable from
        // silence and neighbouring frames differ by a known step.
        for (int i = 0; i < 4410; ++i) ramp.frames[i * 2] = ramp.frames[i * 2 + 1] = (i + 1) * 1e-4f;
        const uint32_t s = mixer.AddSample(std::move(ramp));
        mixer.PlaySample(s, 0, c.playRate, -1, 0, false);
        const std::vector<float> out = Pull(mixer, 10000);
        EXPECT_NEAR(SoundingFrames(out), c.frames, 2) << c.sampleRate << " at " << c.playRate;
        if (c.frames == 8820) {
            // At half speed output frame 1 falls at source position 0.5, between 1e-4 and 2e-4.
            // Repeating the nearest frame would give one of those instead.
            EXPECT_NEAR(out[2], 1.5e-4f, 1e-7) << "halfway between two frames";
        }
    }
}

TEST(Mixer, VolumeAndPanOfOnePlayback) {
    Mixer mixer;
    const uint32_t s = mixer.AddSample(Constant(0.5f, 100));
    // Volume 40 scales 0.5 to 0.2, and pan -100 silences the right side without making the left
    // any louder or quieter.
    mixer.PlaySample(s, 0, -1, 40, -100, false);
    const std::vector<float> out = Pull(mixer, 10);
    EXPECT_NEAR(out[0], 0.2f, 1e-6);  // left
    EXPECT_EQ(out[1], 0.0f);          // right
}

// SetVolumes takes music first, then samples, and -1 leaves that one as it is. The peak must be
// exactly 0 from the first frame, so a fade to the new volume would fail here.
TEST_F(MixerWithTune, GlobalVolumesApplyAtOnceAndSeparately) {
    mixer.PlayMusic(tune);
    EXPECT_GT(Peak(Pull(mixer, 4096)), 0.01f);

    mixer.SetVolumes(0, -1);
    EXPECT_EQ(Peak(Pull(mixer, 4096)), 0.0f);
    EXPECT_EQ(mixer.MusicVolume(), 0);
    EXPECT_EQ(mixer.SampleVolume(), 100);

    // A full second long, so the same playback is still sounding through all the pulls below.
    const uint32_t s = mixer.AddSample(Constant(0.2f, 44100));
    mixer.PlaySample(s, 0, -1, -1, 0, false);
    std::vector<float> out = Pull(mixer, 1024);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return std::fabs(v - 0.2f) < 1e-6; }));

    mixer.SetVolumes(-1, 50);  // the running playback follows
    out = Pull(mixer, 1024);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return std::fabs(v - 0.1f) < 1e-6; }));

    // The sample alone would hold a steady 0.1; a value further off than 0.01 shows that the tune
    // is back in the mix.
    mixer.SetVolumes(100, -1);
    out = Pull(mixer, 4096);
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](float v) { return std::fabs(v - 0.1f) > 0.01f; }));
}

TEST_F(MixerWithTune, StopKeepsPositionPlayResumesRestartRewinds) {
    EXPECT_FALSE(mixer.IsMusicPlaying(tune));
    EXPECT_EQ(Peak(Pull(mixer, 4096)), 0.0f) << "a loaded tune waits to be played";

    mixer.PlayMusic(tune);
    const std::vector<float> opening = Pull(mixer, 2048);
    // The opening's 2048 frames count towards the half second. Had the second PlayMusic rewound
    // the tune, the position would read about 0.
    Pull(mixer, Seconds(0.5) - 2048);
    mixer.PlayMusic(tune);  // already playing: goes on
    EXPECT_NEAR(mixer.MusicPositionSeconds(tune), 0.5, 0.03);

    mixer.StopMusic(tune);
    // These 0.3 seconds pass while the tune is stopped and must not count: the later 0.2 seconds
    // lead to 0.7, not 1.0.
    EXPECT_EQ(Peak(Pull(mixer, Seconds(0.3))), 0.0f);
    EXPECT_NEAR(mixer.MusicPositionSeconds(tune), 0.5, 0.03);

    mixer.PlayMusic(tune);
    EXPECT_GT(Peak(Pull(mixer, Seconds(0.2))), 0.01f);
    EXPECT_NEAR(mixer.MusicPositionSeconds(tune), 0.7, 0.03);

    mixer.RestartMusic(tune, 0, 0);
    EXPECT_TRUE(mixer.IsMusicPlaying(tune));
    EXPECT_NEAR(mixer.MusicPositionSeconds(tune), 0.0, 0.001);
    // The notes still ringing before the restart are cut: the opening sounds
    // as it did the first time.
    const std::vector<float> again = Pull(mixer, 2048);
    for (size_t i = 0; i < again.size(); ++i) ASSERT_NEAR(again[i], opening[i], 1e-4) << i;
}

TEST_F(MixerWithTune, TuneRepeatsUntilStopped) {
    mixer.PlayMusic(tune);
    // By 2.5 seconds two passes are over (1.92 s), and the next pull runs across the end of the
    // third at 2.88 s.
    Pull(mixer, Seconds(2.5));  // the song lasts 0.96 s
    EXPECT_GT(Peak(Pull(mixer, Seconds(0.5))), 0.01f);
    EXPECT_TRUE(mixer.IsMusicPlaying(tune));
}

TEST_F(MixerWithTune, FreedAndUnknownHandlesAreIgnored) {
    const uint32_t s = mixer.AddSample(Constant(0.3f, 44100));
    mixer.PlayMusic(tune);
    mixer.PlaySample(s, 0, -1, -1, 0, false);
    mixer.FreeMusic(tune);
    mixer.FreeSample(s);
    EXPECT_EQ(Peak(Pull(mixer, 1024)), 0.0f);
    // Covers the failure value 0, two handles already freed above, so freed twice here, and a
    // number the mixer never gave out in this test.
    for (uint32_t h : {0u, tune, s, 12345u}) {
        mixer.PlayMusic(h);
        mixer.RestartMusic(h, 0, 0);
        mixer.StopMusic(h);
        mixer.PlaySample(h, 0, 22050, 100, 0, true);
        mixer.FreeMusic(h);
        mixer.FreeSample(h);
    }
    EXPECT_EQ(Peak(Pull(mixer, 1024)), 0.0f);
    EXPECT_EQ(mixer.AddMusic(nullptr), 0u);
    EXPECT_EQ(mixer.AddSample(SampleData{}), 0u);
}

TEST(WavFile, DecodesToStereoFloatAtItsOwnRate) {
    TempFolder folder;
    // A 16-bit value is divided by 32768, so 16384 becomes 0.5. Mono values are copied to both
    // sides, turning three into six, and the rate stays 22050 with no conversion to the mixer's
    // own.
    const auto mono = LoadWavFile(folder.Write("mono.wav", MakeWav(22050, 1, {16384, -16384, 0})));
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->rate, 22050);
    const std::vector<float> expected = {0.5f, 0.5f, -0.5f, -0.5f, 0.0f, 0.0f};
    ASSERT_EQ(mono->frames.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(mono->frames[i], expected[i], 1e-4);

    const auto stereo = LoadWavFile(folder.Write("stereo.wav", MakeWav(44100, 2, {16384, -16384})));
    ASSERT_TRUE(stereo);
    EXPECT_NEAR(stereo->frames[0], 0.5f, 1e-4);
    EXPECT_NEAR(stereo->frames[1], -0.5f, 1e-4);
}

// Every cut of a good file is refused or read safely (the sanitizer build
// watches the reads).
TEST(BadSoundFiles, GiveNothingAndNeverCrash) {
    TempFolder folder;
    EXPECT_FALSE(LoadWavFile(folder.PathOf("missing.wav")));
    const Bytes garbage(3000, 0xA7);
    EXPECT_FALSE(LoadWavFile(folder.Write("garbage.wav", garbage)));
    EXPECT_FALSE(LoadWavFile(folder.Write("empty.wav", {})));
    // A tune that does not load says why.
    const struct {
        std::string path;
        const char* why;
    } tunes[] = {{folder.PathOf("missing.dat"), "cannot be opened"},
                 {folder.Write("garbage.dat", garbage), "not a tune libopenmpt can play"},
                 {folder.Write("empty.dat", {}), "is empty"}};
    for (const auto& t : tunes) {
        std::string why;
        EXPECT_EQ(LoadModuleFile(t.path, &why), nullptr) << t.path;
        EXPECT_NE(why.find(t.why), std::string::npos) << t.path << ": " << why;
    }
    // A complete header with no frames after it counts as a failure too.
    EXPECT_FALSE(LoadWavFile(folder.Write("silence.wav", MakeWav(44100, 1, {}))));

    const Bytes wav = MakeWav(44100, 2, std::vector<int16_t>(64, 1000));
    // Even a file lacking just its last byte is refused, since the data chunk then promises more
    // than is there.
    for (size_t n = 0; n < wav.size(); ++n) {
        EXPECT_FALSE(LoadWavFile(folder.Write("cut.wav", Bytes(wav.begin(), wav.begin() + n)))) << n;
    }
    Bytes lying = wav;
    // Byte 40 is the lowest of the chunk's little-endian size: 128 becomes 255, while 128 bytes
    // follow.
    lying[40] = 0xFF;  // data chunk claims far more bytes than the file holds
    EXPECT_FALSE(LoadWavFile(folder.Write("lying.wav", lying)));

    // A module too short for its header is refused; one cut inside its
    // pattern or sample data plays what is there.
    const Bytes mod = MakeMod();
    // Title 20, 31 sample records of 30 bytes, 2 single bytes, the order table of 128 and the
    // 4-byte mark: 20 + 930 + 2 + 128 + 4.
    constexpr size_t kHeaderBytes = 1084;
    for (size_t n = 0; n < mod.size(); n += 7) {
        auto tune = LoadModuleFile(folder.Write("cut.dat", Bytes(mod.begin(), mod.begin() + n)));
        if (n < kHeaderBytes) {
            EXPECT_EQ(tune, nullptr) << n;
        } else if (tune) {
            // Past the header either outcome is accepted, but a tune that loads is also rendered,
            // so that its cut data is really read.
            Mixer mixer;
            mixer.PlayMusic(mixer.AddMusic(std::move(tune)));
            Pull(mixer, 2048);
        }
    }
}

}  // namespace
}  // namespace vx
