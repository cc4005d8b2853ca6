// The input device of the tests: hands out queued snapshots first, one per
// update, then the held one; writes down the device calls it receives.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/services.h"

namespace vx::test {

class ScriptedInput : public InputDevice {
public:
    InputSnapshot snapshot;               // what is held once the queue runs dry
    std::deque<InputSnapshot> queued;     // taken first, one per UpdateInput
    std::vector<std::string> calls;       // every call but updates
    bool cursorShown = false;

    InputSnapshot UpdateInput() override {
        if (queued.empty()) return snapshot;
        InputSnapshot s = queued.front();
        queued.pop_front();
        return s;
    }
    void StartInput() override { calls.push_back("StartInput"); }
    void StopInput() override { calls.push_back("StopInput"); }
    void SetDoMouse(bool on) override { calls.push_back(on ? "DoMouse on" : "DoMouse off"); }
    void ShowCursor(bool visible) override {
        cursorShown = visible;
        calls.push_back(visible ? "ShowCursor" : "HideCursor");
    }
};

}  // namespace vx::test
