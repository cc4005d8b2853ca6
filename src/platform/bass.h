// The game's sound operations: tracker tunes and WAV effects with global
// volumes, over an SDL audio device and the game's own mixer.
//
// Until BASS_Init succeeds, after BASS_Free, and for a handle of 0, every
// call does nothing: with sound muted the game never calls BASS_Init and
// still makes all the other calls. Handles of tunes and effects are never 0
// when a load worked and are 0 when it failed. Call from the game thread.
#pragma once

#include <cstdint>
#include <string>

namespace vx {

// Opens the output at 44100 Hz stereo, paused until BASS_Start. device -1 is
// the default output, 0 and up an SDL playback device index. False when no
// output could be opened (the library then stays off) or it is already open.
bool BASS_Init(int device = -1);
void BASS_Start();

// Any module format, whatever the file's extension; repeats until stopped.
uint32_t BASS_MusicLoad(const std::string& path);
// Plays on from where the tune last stopped, from its start the first time;
// a tune already playing goes on unchanged.
void BASS_MusicPlay(uint32_t music);
// Plays from order/row with the player reset: (0, 0) is the very beginning.
void BASS_MusicPlayEx(uint32_t music, int order = 0, int row = 0);
// Silences the tune; it keeps its position for BASS_MusicPlay.
void BASS_ChannelStop(uint32_t music);

// At most maxPlaybacks sound at once; one more takes over the longest playing.
uint32_t BASS_SampleLoad(const std::string& path, int maxPlaybacks = 5);
// start in sample frames; rate -1 = the file's own, else Hz; volume -1 = 100,
// else 0..100; pan -100 (left) .. 100 (right).
void BASS_SamplePlayEx(uint32_t sample, int start = 0, int rate = -1, int volume = -1, int pan = 0,
                       bool loop = false);

// 0..100, -1 keeps a value; applies at once to everything playing. There
// are no streams: their volume is only remembered.
void BASS_SetGlobalVolumes(int music, int sample, int stream = -1);
// The values last set (100 each when the library is off).
void BASS_GetGlobalVolumes(int& music, int& sample, int& stream);

void BASS_SampleFree(uint32_t sample);
void BASS_MusicFree(uint32_t music);
// Stops the output and everything playing; BASS_Start resumes the output.
void BASS_Stop();
// Closes the output and releases every tune and effect still loaded.
void BASS_Free();

}  // namespace vx
