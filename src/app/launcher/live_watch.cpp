/*
 * Sends a form's recorded games out as watch records, through the server on the host's side and
 * through the feed on the joiner's. Follow hooks the form's OnRecorded callback, and Poll must be
 * called regularly to drive whichever end is in use. host_ selects that end throughout, so it is
 * set before Follow publishes anything.
 */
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

std::string LiveWatch::Begin(const BattleSession& session, const BattleNet& net, TForm1& form,
                             const std::string& name) {
    host_ = session.IsHost();
    const auto port = static_cast<uint16_t>(watch::WatchPortFor(session.Port()));
    if (host_) {
        // The port may already be open from Serve, called when hosting began, and watchers may be
        // waiting on it.
        if (!server_.IsOpen())
            if (std::string why = Serve(session.Port()); !why.empty()) return why;
        server_.AllowFeedFrom(net.PeerAddress());
    } else {
        feed_.Start(net.PeerAddress(), port);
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
    if (host_) server_.Poll(now);
    else feed_.Poll(now);
}

void LiveWatch::End() {
    if (host_) server_.End();
}

}  // namespace vx
