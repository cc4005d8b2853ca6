// Stand-ins for the front end's services: an audio device that writes down
// every call by file name, an input device fed from a script, and a message
// box that keeps what it was asked to show.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/hooks.h"
#include "core/services.h"
#include "core/state.h"
#include "doubles/recording_ui.h"

namespace vx::test {

class RecordingAudio : public AudioOps {
public:
    std::vector<std::string> calls;
    int musicVolume = 100;

    void Init() override { calls.push_back("init"); }
    void Start() override { calls.push_back("start"); }
    uint32_t MusicLoad(const std::string& path) override { return Load("load", path); }
    uint32_t SampleLoad(const std::string& path) override { return Load("sample", path); }
    void MusicPlay(uint32_t h) override { calls.push_back("play " + Name(h)); }
    void MusicPlayEx(uint32_t h) override { calls.push_back("restart " + Name(h)); }
    void ChannelStop(uint32_t h) override { calls.push_back("stop " + Name(h)); }
    void SamplePlayEx(uint32_t h, int rate, int volume) override {
        std::string c = "sfx " + Name(h);
        if (rate != -1) c += " rate " + std::to_string(rate);
        if (volume != -1) c += " volume " + std::to_string(volume);
        calls.push_back(c);
    }
    void SetGlobalVolumes(int music, int sample) override {
        if (music >= 0) musicVolume = music;
        calls.push_back("volumes " + std::to_string(music) + " " + std::to_string(sample));
    }
    void GetGlobalVolumes(int& music, int& sample) override {
        music = musicVolume;
        sample = 100;
    }
    void SampleFree(uint32_t h) override { calls.push_back("free " + Name(h)); }

    // The calls made since the last Take, and forget them.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

private:
    uint32_t Load(const char* what, const std::string& path) {
        std::string name = path.substr(path.find_last_of('/') + 1);
        calls.push_back(std::string(what) + " " + path);
        names_[++next_] = name;
        return next_;
    }
    std::string Name(uint32_t h) const {
        auto it = names_.find(h);
        return it == names_.end() ? "#" + std::to_string(h) : it->second;
    }
    std::map<uint32_t, std::string> names_;
    uint32_t next_ = 0;
};

// Hands out scripted snapshots; when the script is empty it repeats the last.
class ScriptedInput : public InputDevice {
public:
    std::deque<InputSnapshot> script;
    InputSnapshot last;
    int updates = 0, serviced = 0;
    bool cursorShown = false;

    InputSnapshot UpdateInput() override {
        ++updates;
        if (!script.empty()) {
            last = script.front();
            script.pop_front();
        }
        return last;
    }
    void ServiceWindow() override { ++serviced; }
    void ShowCursor(bool visible) override { cursorShown = visible; }
};

// Counts the seams the front end reaches through.
class RecordingHooks : public GameHooks {
public:
    std::vector<std::string> calls;
    State* st = nullptr;  // to look at MayProcess while a frame is drawn
    bool mayProcessWhenRendered = true;

    void LoadTitlePictures() override { calls.push_back("title pictures"); }
    void LoadOptionsPictures() override { calls.push_back("options pictures"); }
    void RenderNow() override {
        calls.push_back("render");
        if (st) mayProcessWhenRendered = st->frame.MayProcess;
    }
    void CloseForm() override { calls.push_back("close"); }
    void BattleOptionsStep() override { calls.push_back("battle step"); }
    bool LoadGfxSet(int) override { return gfxLoads; }
    bool gfxLoads = true;
};

// A State wired to the stand-ins.
struct Rig {
    State st;
    Rng rng{7};
    RecordingAudio audio;
    ScriptedInput input;
    RecordingUi ui;
    RecordingHooks hooks;
    Services svc{&rng, &audio, &input, &ui};

    Rig() { hooks.st = &st; }
};

}  // namespace vx::test
