/*
 * Plays the computer opponent inside the page, as a second headless game joined to the page's own
 * by two linked PageNet objects. Once linked, text sent on one is appended straight to the other's
 * inbox, while a PageNet with no part in such a link passes its calls on to BattleNet.
 * InPageOpponent owns the second game and advances it only when Tick is called: first the battle
 * handshake, then one game tick per call.
 */
#include "app/computer_opponent_web.h"

#include <emscripten.h>

#include <filesystem>
#include <utility>

#include "app/form/form1.h"
#include "app/launcher/battle_start.h"
#include "battle/battle_session.h"
#include "bot/bot_player.h"
#include "bot/strength.h"

namespace vx {

// ---------------------------------------------------------------- PageNet

std::string PageNet::Listen(int position) {
    // Through a relay the page hosts for real: its room and its answers are
    // connections out, which a page can make.
    if (!RelayAddress().empty()) return BattleNet::Listen(position);
    // No socket is opened: the flag only lets a joining PageNet find this one in its Poll, and the
    // empty string reports no error.
    hosting_ = true;
    return {};
}

void PageNet::StopListening() {
    hosting_ = false;
    BattleNet::StopListening();
}

void PageNet::Connect(const std::string& host, int position) {
    // For an in-page join the host name and position are not looked at. The link itself is made
    // later, in Poll, so the join may come before the other side hosts.
    if (!inPageHost_) return BattleNet::Connect(host, position);
    joining_ = true;
}

void PageNet::Leave() {
    if (peer_) {
        // The peer is marked and loses its pointer to this object, so its next Send cannot write
        // into an inbox that may no longer exist.
        peer_->gone_ = true;
        peer_->peer_ = nullptr;
    }
    peer_ = nullptr;
    hosting_ = joining_ = false;
}

void PageNet::Disconnect() {
    Leave();
    BattleNet::Disconnect();
}

SessionNet::PollResult PageNet::Poll() {
    PollResult r;
    // The computer's poll makes the link for both sides and starts at once. The page's side gets
    // its start from the branch below at its own next poll, as host because it has no inPageHost_.
    if (joining_ && inPageHost_ && inPageHost_->hosting_) {
        // Both sides of the page's link start in the same poll of each.
        joining_ = inPageHost_->hosting_ = false;
        peer_ = inPageHost_;
        inPageHost_->peer_ = this;
        r.start = true;
        r.status = "starting...";
        return r;
    }
    if (peer_ && !gone_) {
        r.start = true;
        r.isHost = inPageHost_ == nullptr;
        r.status = "starting...";
        return r;
    }
    // Still waiting for the other side: the untouched result is returned and BattleNet is not
    // polled.
    if (hosting_ || joining_) return r;
    return BattleNet::Poll();
}

void PageNet::Send(const std::string& text) {
    if (peer_) peer_->inbox_ += text;
    else BattleNet::Send(text);
}

std::string PageNet::Receive() {
    // After the peer has left, the inbox is still read here, so text it sent before leaving is not
    // lost.
    if (!peer_ && !gone_) return BattleNet::Receive();
    return std::exchange(inbox_, {});
}

bool PageNet::ConnectionLost(std::string& reason) {
    if (gone_) {
        reason = "battle connection lost: the computer opponent has gone";
        return true;
    }
    return !peer_ && BattleNet::ConnectionLost(reason);
}

// --------------------------------------------------------- InPageOpponent

// The computer's copy of the game, as vendrix-bot has it: no sound, no
// picture, the computer player at its keys, its saves in a folder of its own.
struct InPageOpponent::Side {
    Side(const std::string& programDir, PageNet& page, int position, int strength)
        : strength(strength),
          form(&silence, nullptr, nullptr, nullptr, &net),
          player(form.st, bot::StrengthFor(strength), static_cast<uint64_t>(emscripten_get_now()) * 2654435761u + 17) {
        net.JoinInPage(&page);
        // Set only now because the player is built from form.st, so the form has to exist before
        // it.
        form.svc.input = &player;
        std::error_code ec;
        std::filesystem::create_directories(kSaveDir, ec);
        form.st.frame.SaveDir = kSaveDir;
        form.FormCreate(programDir, static_cast<uint64_t>(emscripten_get_now() * 1000) ^ 0x5DEECE66Dull);
        BattleStart how;
        how.host = false;
        how.hostName = "page";
        how.position = position;
        // The callback holds this Side's address, so a Side must stay where it was built; side_
        // keeps it on the heap.
        how.tick = [this] { GameTick(); };
        starter = std::make_unique<BattleStarter>(battle, form, how);
    }

    void GameTick() {
        form.PowerTimerProcess();
        form.PrepareFrame();
    }

    static constexpr const char* kSaveDir = "/tmp/vendrix-computer";
    int strength;
    PageNet net;
    // Member order matters: net and silence come before the form that is given their addresses,
    // and the form before the player that uses its state. Destruction runs the other way round.
    BattleSession battle{&net};
    AudioOps silence;
    TForm1 form;
    bot::BotPlayer player;
    std::unique_ptr<BattleStarter> starter;
};

InPageOpponent::InPageOpponent(std::string programDir, PageNet& pageNet)
    : programDir_(std::move(programDir)), pageNet_(pageNet) {}

InPageOpponent::~InPageOpponent() = default;

std::string InPageOpponent::Start(int position, int strength) {
    if (strength < 1 || strength > 4) return "no such strength";
    // The new Side is built before an earlier one is destroyed. A refused strength returns above
    // and leaves a running opponent as it was.
    side_ = std::make_unique<Side>(programDir_, pageNet_, position, strength);
    return {};
}

bool InPageOpponent::Ended(std::string& why) {
    if (!side_) return false;
    // Over with an empty Failure means the battle did start, so only a closed form counts as an
    // end from then on.
    if (side_->starter->Over() && !side_->starter->Failure().empty()) {
        why = side_->starter->Failure();
        return true;
    }
    if (side_->form.st.frame.Closed) {
        why = "the computer's game closed";
        return true;
    }
    return false;
}

void InPageOpponent::Stop() { side_.reset(); }

int InPageOpponent::Strength() const { return side_ ? side_->strength : 0; }

void InPageOpponent::Tick() {
    if (!side_) return;
    // The handshake polls every 10 ms, two to a tick; then a tick to a tick.
    if (!side_->starter->Over()) {
        // A true result from Poll ends the loop early. The call returns in either case, so the
        // first GameTick made here comes with the next Tick.
        for (int i = 0; i < 2 && !side_->starter->Poll(BattleStart::Clock::now()); ++i) {
        }
        return;
    }
    if (side_->starter->Failure().empty()) side_->GameTick();
}

}  // namespace vx
