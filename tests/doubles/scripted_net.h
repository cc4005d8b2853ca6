// The network under a battle session in the tests: writes down what the
// session asked of it and answers every handshake poll with what the test
// set, so a session can be walked through hosting, joining and the start.
#pragma once

#include <string>
#include <vector>

#include "battle/session_net.h"

namespace vx::test {

class ScriptedNet : public SessionNet {
public:
    // "listen 60", "stop", "connect otherbox 12", "disconnect", "poll"
    std::vector<std::string> calls;
    std::string listenError;  // what Listen answers
    PollResult answer;        // what every poll finds; by default nothing yet

    std::string Listen(int position) override {
        calls.push_back("listen " + std::to_string(position));
        return listenError;
    }
    void StopListening() override { calls.push_back("stop"); }
    void Connect(const std::string& host, int position) override {
        calls.push_back("connect " + host + " " + std::to_string(position));
    }
    void Disconnect() override { calls.push_back("disconnect"); }
    PollResult Poll() override {
        calls.push_back("poll");
        return answer;
    }
    bool ConnectionLost(std::string&) override { return false; }
    int PortFor(int position) const override { return 47000 + position; }
};

}  // namespace vx::test
