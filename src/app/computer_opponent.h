// The launcher's computer opponent: vendrix-bot from this program's folder,
// joining the game just hosted on the same port position.
#pragma once

#include <string>

#include "app/launcher/launcher.h"
#include "platform/child_process.h"

namespace vx {

class ComputerOpponent : public OpponentStarter {
public:
    // `dataDir` is handed on, so both programs read the same data.
    explicit ComputerOpponent(std::string dataDir) : dataDir_(std::move(dataDir)) {}
    std::string Start(int position, int strength) override;
    bool Ended(std::string& why) override;
    void Stop() override { child_.Stop(); }

private:
    std::string dataDir_;
    ChildProcess child_;
};

}  // namespace vx
