// The audio device of the tests: writes down every call it receives, with the
// tick the test was on, and names handles after the files they were loaded
// from. Tests read it as structured calls or as one text line per call.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/services.h"

namespace vx::test {

struct AudioCall {
    int tick = 0;
    std::string op;  // the AudioOps member called, e.g. "SamplePlayEx"
    uint32_t handle = 0;
    int rate = -1, volume = -1;  // of a sample played
    int music = -1, sample = -1;  // of global volumes set
    std::string path;             // of a file loaded
    std::string line;             // the call as text, e.g. "sfx menu1.wav volume 80"
};

class RecordingAudio : public AudioOps {
public:
    std::vector<AudioCall> calls;
    int tick = 0;  // stamped on every call; the test advances it
    int musicVolume = 100;

    void Init() override { Note("Init", "init"); }
    void Start() override { Note("Start", "start"); }
    uint32_t MusicLoad(const std::string& path) override { return Load("MusicLoad", "load", path); }
    uint32_t SampleLoad(const std::string& path) override { return Load("SampleLoad", "sample", path); }
    void MusicPlay(uint32_t h) override { Note("MusicPlay", "play " + Name(h), h); }
    void MusicPlayEx(uint32_t h) override { Note("MusicPlayEx", "restart " + Name(h), h); }
    void ChannelStop(uint32_t h) override { Note("ChannelStop", "stop " + Name(h), h); }
    void SamplePlayEx(uint32_t h, int rate, int volume) override {
        std::string line = "sfx " + Name(h);
        if (rate != -1) line += " rate " + std::to_string(rate);
        if (volume != -1) line += " volume " + std::to_string(volume);
        AudioCall& c = Note("SamplePlayEx", line, h);
        c.rate = rate;
        c.volume = volume;
    }
    void SetGlobalVolumes(int music, int sample) override {
        if (music >= 0) musicVolume = music;
        AudioCall& c = Note("SetGlobalVolumes", "volumes " + std::to_string(music) + " " + std::to_string(sample));
        c.music = music;
        c.sample = sample;
    }
    void GetGlobalVolumes(int& music, int& sample) override {
        music = musicVolume;
        sample = 100;
    }
    void SampleFree(uint32_t h) override { Note("SampleFree", "free " + Name(h), h); }
    void MusicFree(uint32_t h) override { Note("MusicFree", "free music " + Name(h), h); }
    void Stop() override { Note("Stop", "stop all"); }
    void Free() override { Note("Free", "free all"); }

    // The calls of one member, or of one member on one handle.
    std::vector<AudioCall> Of(const std::string& op, uint32_t handle = 0) const {
        std::vector<AudioCall> out;
        for (const AudioCall& c : calls)
            if (c.op == op && (handle == 0 || c.handle == handle)) out.push_back(c);
        return out;
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const AudioCall& c : calls) out.push_back(c.line);
        return out;
    }
    // How many calls read exactly `line`.
    int Count(const std::string& line) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const AudioCall& c) { return c.line == line; }));
    }
    // The calls made since the last Take, as text, and forget them.
    std::vector<std::string> Take() {
        std::vector<std::string> out = Lines();
        calls.clear();
        return out;
    }

private:
    AudioCall& Note(const char* op, std::string line, uint32_t handle = 0) {
        AudioCall& c = calls.emplace_back();
        c.tick = tick;
        c.op = op;
        c.handle = handle;
        c.line = std::move(line);
        return c;
    }
    uint32_t Load(const char* op, const char* word, const std::string& path) {
        Note(op, std::string(word) + " " + path).path = path;
        names_[++next_] = path.substr(path.find_last_of('/') + 1);
        return next_;
    }
    // Unloaded handles (set by hand in a test's state) read as "#<handle>".
    std::string Name(uint32_t h) const {
        auto it = names_.find(h);
        return it == names_.end() ? "#" + std::to_string(h) : it->second;
    }
    std::map<uint32_t, std::string> names_;
    uint32_t next_ = 0;
};

}  // namespace vx::test
