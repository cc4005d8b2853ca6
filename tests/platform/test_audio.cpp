/*
 * Checks the BASS functions and the BassAudio service in two conditions: with the output never
 * opened, where calls must do nothing and loads give 0, and with it open on SDL's disk driver. In
 * the open case a tune and an effect are loaded, played for a moment and freed, and the file the
 * driver wrote is then searched for sound. The BASS functions share one global output, so each
 * test must leave it closed.
 */
#include "platform/bass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "audio/audio_files.h"
#include "platform/bass_audio.h"

namespace vx {
namespace {

using test::MakeMod;
using test::MakeWav;
using test::TempFolder;

// Every operation with the given handle, as the game might call them.
void CallEverything(uint32_t handle) {
    BASS_Start();
    BASS_MusicPlay(handle);
    BASS_MusicPlayEx(handle, 0, 0);
    BASS_ChannelStop(handle);
    BASS_SamplePlayEx(handle, 0, 41600, 80, 0, false);
    // Leaves the music at 58, and BASS_Stop below leaves the output stopped. A caller that goes on
    // to play something must start it and set the volumes again.
    BASS_SetGlobalVolumes(58, 100, -1);
    int music = -5, sample = -5, stream = -5;
    BASS_GetGlobalVolumes(music, sample, stream);
    BASS_SampleFree(handle);
    BASS_MusicFree(handle);
    BASS_Stop();
}

// The output goes to a file through SDL's disk driver, so the test needs no
// sound hardware and can read back what was played.
class DiskOutput : public testing::Test {
protected:
    void SetUp() override {
        // Both variables have to be set before BASS_Init opens the device, as SDL reads them then.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        wav = folder.Write("effect.wav", MakeWav(44100, 1, Tone()));
        mod = folder.Write("title.dat", MakeMod());
    }
    // Runs even when an ASSERT has ended the test early, so the device does not stay open for the
    // next one. A second BASS_Free after the test's own does no harm.
    void TearDown() override { BASS_Free(); }

    // 8000 samples at 44100 Hz last about 0.18 s. The amplitude of 8000 out of 32768 is about 0.24
    // of full scale, well above the peak of 0.05 looked for later.
    static std::vector<int16_t> Tone() {
        std::vector<int16_t> v(8000);
        for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
        return v;
    }

    TempFolder folder;
    // Built from `folder`, so it must stay declared after it.
    std::string output = folder.PathOf("out.raw");
    std::string wav, mod;
};

TEST(AudioOff, EveryCallIsHarmlessAndLoadsGiveZero) {
    TempFolder folder;
    const std::string wav = folder.Write("a.wav", MakeWav(44100, 1, {1000, 2000}));
    const std::string mod = folder.Write("a.dat", MakeMod());
    EXPECT_EQ(BASS_MusicLoad(mod), 0u);
    EXPECT_EQ(BASS_SampleLoad(wav), 0u);
    for (uint32_t h : {0u, 1u, 2u, 0xFFFFFFFFu}) CallEverything(h);
    BASS_Free();
    BASS_Free();

    int music = -5, sample = -5, stream = -5;
    BASS_GetGlobalVolumes(music, sample, stream);
    // CallEverything asked for 58 while the output was closed; reading 100 shows that the request
    // left no trace.
    EXPECT_EQ(music, 100);
    EXPECT_EQ(sample, 100);

    // The service the game form holds, with sound muted: Init never called.
    BassAudio audio;
    EXPECT_EQ(audio.MusicLoad(mod), 0u);
    audio.SamplePlayEx(audio.SampleLoad(wav), -1, -1);
    audio.GetGlobalVolumes(music, sample);
    EXPECT_EQ(music, 100);
}

TEST_F(DiskOutput, SampleAndTuneReachTheDevice) {
    ASSERT_TRUE(BASS_Init(-1));
    EXPECT_FALSE(BASS_Init(-1)) << "already open";
    BASS_Start();
    BASS_SetGlobalVolumes(100, 100, -1);
    CallEverything(0);  // handle 0 while open: nothing happens (but the output stops)
    BASS_Start();
    BASS_SetGlobalVolumes(100, 100, -1);

    // Loading comes after BASS_Init, because loads give 0 while the output is closed.
    const uint32_t tune = BASS_MusicLoad(mod);
    const uint32_t effect = BASS_SampleLoad(wav);
    ASSERT_NE(tune, 0u);
    ASSERT_NE(effect, 0u);
    EXPECT_EQ(BASS_SampleLoad(folder.PathOf("missing.wav")), 0u);
    EXPECT_EQ(BASS_MusicLoad(wav), 0u) << "a WAV is no module";

    BASS_MusicPlay(tune);
    BASS_SamplePlayEx(effect, 0, -1, -1, 0, false);
    // Playback runs in the background, so the test waits until the 0.18 s effect has had time to
    // reach the file.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // -1 leaves a volume as it is: the music goes to 40 and the samples stay at 100.
    BASS_SetGlobalVolumes(40, -1, -1);
    int music = 0, sample = 0, stream = 0;
    BASS_GetGlobalVolumes(music, sample, stream);
    EXPECT_EQ(music, 40);
    EXPECT_EQ(sample, 100);

    BASS_Stop();
    BASS_SampleFree(effect);
    BASS_MusicFree(tune);
    BASS_Free();
    CallEverything(tune);  // after BASS_Free: nothing happens

    // Read after BASS_Free, when the device is closed and no longer writing. The bytes are taken
    // as float samples.
    std::ifstream in(output, std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> written(raw.size() / sizeof(float));
    std::memcpy(written.data(), raw.data(), written.size() * sizeof(float));
    ASSERT_GT(written.size(), 2u * 4096) << "at least a few device buffers";
    float peak = 0.0f;
    for (float v : written) peak = std::max(peak, std::fabs(v));
    // The size check alone would pass on silence, since the driver writes that too; the peak shows
    // that something was heard.
    EXPECT_GT(peak, 0.05f);
}

}  // namespace
}  // namespace vx
