// One headless copy of the game with the computer at its keys: the game
// form and the battle session and connection as the program has them.
#pragma once

#include <cstdio>
#include <string>

#include "app/form/form1.h"
#include "battle/battle_net.h"
#include "battle/battle_session.h"
#include "battle/discovery.h"
#include "bot/bot_player.h"
#include "runner.h"

namespace vx::botprog {

class StderrUi : public Ui {
public:
    void ShowMessage(const std::string& text) override {
        std::fprintf(stderr, "vendrix-bot: %s\n", text.c_str());
        ++reports;
    }
    int reports = 0;
};

// The battle connection, or with a peer in this same program (a battle
// played on both sides here), a link that hands each side what the other
// sent, read at its next exchange as a connection would deliver it.
class LocalLink : public BattleNet {
public:
    void LinkTo(LocalLink& other) {
        peer_ = &other;
        other.peer_ = this;
    }
    std::string Listen(int position) override;
    void StopListening() override;
    void Connect(const std::string& host, int position) override;
    PollResult Poll() override;
    void Send(const std::string& text) override;
    std::string Receive() override;
    bool ConnectionLost(std::string& reason) override;

private:
    LocalLink* peer_ = nullptr;
    bool hosting_ = false, joining_ = false, started_ = false;
    std::string inbox_;
};

struct Session {
    explicit Session(const Options& o);
    // One logic tick, and a frame when the options pointer moved.
    void Tick();
    // With --announce: answers and announces what the game is doing.
    void Announce();

    ScratchDir scratch;
    LocalLink net;
    BattleSession battle{&net};
    AudioOps silence;
    StderrUi ui;
    TForm1 form;
    bot::BotPlayer player;
    bool announce = false;
    discovery::GameAnnouncer announcer;
    bool ok = false;  // set up without a message
};

}  // namespace vx::botprog
