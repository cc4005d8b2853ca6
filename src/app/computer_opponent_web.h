// vs Computer in a page, which can neither start a program nor listen for
// one: the computer player plays a second, headless copy of the game inside
// the page, at the same strengths, through the same input and battle
// session as the desktop's vendrix-bot, over a connection that stays in
// the page.
#pragma once

#include <memory>
#include <string>

#include "app/launcher/launcher.h"
#include "battle/battle_net.h"

namespace vx {

// The page's battle connection. Joins go out over WebSocket (BattleNet's
// own, to a bridge or a relay), and so does hosting through a relay; other
// hosting, which a page cannot do on the network, is for the computer
// opponent in the page, whose own PageNet joins it here.
class PageNet : public BattleNet {
public:
    // The computer's side: its joins go to `host` in the page.
    void JoinInPage(PageNet* host) { inPageHost_ = host; }

    std::string Listen(int position) override;
    void StopListening() override;
    void Connect(const std::string& host, int position) override;
    void Disconnect() override;
    PollResult Poll() override;
    void Send(const std::string& text) override;
    std::string Receive() override;
    bool ConnectionLost(std::string& reason) override;

private:
    void Leave();

    PageNet* inPageHost_ = nullptr;  // set on the computer's side
    PageNet* peer_ = nullptr;        // the other side in the page, once linked
    bool hosting_ = false, joining_ = false, gone_ = false;
    std::string inbox_;
};

class InPageOpponent : public OpponentStarter {
public:
    InPageOpponent(std::string programDir, PageNet& pageNet);
    ~InPageOpponent() override;

    std::string Start(int position, int strength) override;
    bool Ended(std::string& why) override;
    void Stop() override;
    // One tick of the computer's game, beside each of the page's.
    void Tick();
    // The strength it plays at, 0 while there is none.
    int Strength() const;

private:
    struct Side;
    std::string programDir_;
    PageNet& pageNet_;
    std::unique_ptr<Side> side_;
};

}  // namespace vx
