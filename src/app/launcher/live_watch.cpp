#include "app/launcher/live_watch.h"

namespace vx {

LiveWatch::~LiveWatch() {
    // The callback holds this object's address, so it is removed here; the form must therefore
    // outlive this object.
    if (form_) form_->OnRecorded = nullptr;
}

void LiveWatch::Follow(TForm1& form, watch::Side side, const std::string& name) {
    form_ = &form;
    writer_ = replay::StreamWriter(side);
    // The name goes out ahead of any game record, as the callback is hooked only afterwards.
    const std::string nameRecord = watch::Encode(side, watch::Kind::Name, name);
    if (host_) server_.Publish(nameRecord);
    else feed_.Publish(nameRecord);
    form.OnRecorded = [this](const replay::Recorder& rec, bool ended) {
        const std::string records = writer_.Follow(rec, ended);
        if (records.empty()) return;
        if (host_) server_.Publish(records);
        else feed_.Publish(records);
    };
}

std::string LiveWatch::Begin(const BattleSession& session, BattleNet& net, TForm1& form,
                             const std::string& name) {
    host_ = session.IsHost();
    net_ = &net;
    const auto port = static_cast<uint16_t>(watch::WatchPortFor(session.Port()));
    if (host_) {
        // Through a relay, watchers come by the room: the watch port is a
        // bonus for the host's own network.
        if (!server_.IsOpen())
            if (std::string why = Serve(session.Port()); !why.empty() && !net.RelayRoom()) return why;
        server_.AllowFeedFrom(net.PeerAddress(), net.HeardFeedKey());
        // The joiner's clock is measured by this host's own ticks: both
        // sides play 50 a second, whatever the wall clock does.
        server_.JudgeFeedBy([this, &form](const watch::Record& r, double) {
            return check_.Judge(r, static_cast<double>(ticks_) / 50, form.st.battle.PieceSequence, form.st.game.Mode);
        });
    } else {
        const std::string key = watch::NewFeedKey();
        net.SayFeedKey(key);
        if (net.RelayAddress().empty())
            feed_.Start(net.PeerAddress(), port, key);
        else
            feed_.StartRelay(net.RelayAddress(), net.RelayCode(), net.RelayToken(), key);
    }
    Follow(form, host_ ? watch::Side::Host : watch::Side::Joiner, name);
    return {};
}

std::string LiveWatch::Serve(int battlePort) {
    host_ = true;
    const auto port = static_cast<uint16_t>(watch::WatchPortFor(battlePort));
    if (std::string why = server_.Open(port); !why.empty()) return "watch port " + std::to_string(port) + ": " + why;
    return {};
}

std::string LiveWatch::BeginAlone(int battlePort, TForm1& form, const std::string& name) {
    if (std::string why = Serve(battlePort); !why.empty()) return why;
    alone_ = true;
    Follow(form, watch::Side::Host, name);
    return {};
}

void LiveWatch::Poll(double now) {
    ++ticks_;
    // The key comes with the joiner's first exchanges, after the start.
    if (host_ && net_) server_.AllowFeedFrom(net_->PeerAddress(), net_->HeardFeedKey());
    if (host_ && net_) AdoptFromRelay(now);
    if (host_) server_.Poll(now);
    else feed_.Poll(now);
}

// Watchers through the relay each count as an address of their own; the
// feed comes from where the battle peer is, the relay.
void LiveWatch::AdoptFromRelay(double now) {
    relay::RelayHost* room = net_->RelayRoom();
    if (!room) return;
    room->Poll();
    while (auto c = room->Take(relay::CallKind::Watch))
        server_.Adopt(std::move(c), "relay watcher " + std::to_string(++relayWatchers_), now);
    while (auto c = room->Take(relay::CallKind::Feed)) server_.Adopt(std::move(c), net_->PeerAddress(), now);
}

void LiveWatch::End() {
    if (!host_) return;
    std::string lost;
    if (alone_ || !net_) server_.End("host");
    else server_.End(net_->ConnectionLost(lost) ? "joiner" : "host");
}

}  // namespace vx
