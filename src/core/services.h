// What the rules need from the outside world, as small interfaces. The real
// program plugs the platform in; tests and the simulator plug in stand-ins.
// Every default does nothing, so a headless run needs no hardware at all.
#pragma once

#include <cstdint>
#include <string>

#include "core/input_snapshot.h"
#include "core/rng.h"

namespace vx {

// The sound operations the game makes (the platform's BASS_* layer stands
// behind the real one). Handles are 0 when a load failed; every call with a
// handle of 0 does nothing.
class AudioOps {
public:
    virtual ~AudioOps() = default;
    virtual void Init() {}
    virtual void Start() {}
    virtual uint32_t MusicLoad(const std::string& /*path*/) { return 0; }
    virtual uint32_t SampleLoad(const std::string& /*path*/) { return 0; }
    virtual void MusicPlay(uint32_t /*music*/) {}
    virtual void MusicPlayEx(uint32_t /*music*/) {}  // from position 0 with reset
    virtual void ChannelStop(uint32_t /*music*/) {}
    // rate -1 = the sample's own rate; volume -1 = 100.
    virtual void SamplePlayEx(uint32_t /*sample*/, int /*rate*/ = -1, int /*volume*/ = -1) {}
    virtual void SetGlobalVolumes(int /*music*/, int /*sample*/) {}
    virtual void GetGlobalVolumes(int& music, int& sample) { music = 100; sample = 100; }
    virtual void SampleFree(uint32_t /*sample*/) {}
    virtual void MusicFree(uint32_t /*music*/) {}
    virtual void Stop() {}
    virtual void Free() {}
};

// PowerInput as the rules see it.
class InputDevice {
public:
    virtual ~InputDevice() = default;
    virtual InputSnapshot UpdateInput() { return {}; }
    virtual void StartInput() {}
    virtual void StopInput() {}
    virtual void SetDoMouse(bool /*on*/) {}
    virtual void ShowCursor(bool /*visible*/) {}
};

// Message boxes and the like.
class Ui {
public:
    virtual ~Ui() = default;
    virtual void ShowMessage(const std::string& /*text*/) {}
};

// Everything a game form hands to the rules.
struct Services {
    Services(Rng* r = nullptr, AudioOps* a = nullptr, InputDevice* in = nullptr, Ui* u = nullptr)
        : rng(r), audio(a), input(in), ui(u) {}

    Rng* rng = nullptr;
    AudioOps* audio = nullptr;
    InputDevice* input = nullptr;
    Ui* ui = nullptr;

    // What stands in for a service left out (service_access.h): each set of
    // services has its own, so that two forms never draw from one generator.
    struct StandIns {
        Rng rng;
        AudioOps audio;
        InputDevice input;
        Ui ui;
    } standIn;
};

}  // namespace vx
