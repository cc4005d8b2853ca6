/*
 * Carries a game to watchers while it is still being played, and checks what arrives.
 * StreamWriter::Follow turns a growing recording into a head, batches of new events, tick counts
 * and a finish or abandon. GameAssembler::Take decodes each record as it comes but keeps the raw
 * bytes, which it joins into a replay file at the finish. FeedCheck::Judge runs its own assembler
 * and holds each game to the host's rules and clock. Both ends restart the last event's tick at 0
 * with a head and carry it from batch to batch, so records must be taken in order.
 */
#include "replay/live_stream.h"

#include "battle/discovery_packet.h"
#include "replay/bytes.h"

namespace vx::replay {

std::string StreamWriter::Follow(const Recorder& rec, bool ended) {
    std::string out;
    const Replay& r = rec.Current();
    // A recorder that has just finished no longer reports Recording(), so `ended` lets a game
    // first seen at its end still get a head.
    if (!inGame_ && (rec.Recording() || ended)) {
        inGame_ = true;
        sent_ = 0;
        lastTick_ = 0;
        // The increment below makes this 0 for the set-up call, which the recorder does not count
        // as a played tick either.
        ticks_ = -1;
        out += watch::Encode(side_, watch::Kind::Head, EncodeHead(r.start));
    }
    if (!inGame_) return out;
    ++ticks_;
    // Sends only the tail: with 5 events of which 3 are sent, the count is 2 and encoding starts
    // at index 3.
    if (sent_ < r.events.size()) {
        ByteWriter w;
        w.Uint(r.events.size() - sent_);
        w.Raw(EncodeEvents(r.events.data() + sent_, r.events.size() - sent_, lastTick_));
        lastTick_ = r.events.back().Tick;
        sent_ = r.events.size();
        out += watch::Encode(side_, watch::Kind::Events, w.Bytes());
    }
    // Tells the watcher how far play has come even when no events occur: at ticks 10, 20 and so
    // on.
    if (!ended && ticks_ > 0 && ticks_ % 10 == 0) {
        ByteWriter w;
        w.Uint(static_cast<uint64_t>(ticks_));
        out += watch::Encode(side_, watch::Kind::Ticks, w.Bytes());
    }
    // Recording() is false after a proper end too, so `ended` must be tested first; otherwise a
    // finished game would go out as abandoned.
    if (ended) {
        out += watch::Encode(side_, watch::Kind::Finish, EncodeEnd(r.end));
        inGame_ = false;
    } else if (!rec.Recording()) {
        out += watch::Encode(side_, watch::Kind::Abandon, {});
        inGame_ = false;
    }
    return out;
}

// Until the next head, further events and finish records are then ignored. `why` is a copy because
// callers pass `error` itself for both arguments.
GameAssembler::Got GameAssembler::Refuse(std::string& error, std::string why) {
    inGame_ = false;
    head_.clear();
    events_.clear();
    error = std::move(why);
    return Got::Rubbish;
}

GameAssembler::Got GameAssembler::Take(const watch::Record& r, std::string& file, Replay& rep,
                                       std::string& error, std::vector<Event>* fresh) {
    switch (r.kind) {
    case watch::Kind::Name:
        name_ = discovery::PrintableText(r.payload);
        return Got::Nothing;
    case watch::Kind::Head:
        if (!DecodeHead(r.payload, start_, error)) return Refuse(error, error);
        inGame_ = true;
        head_ = r.payload;
        events_.clear();
        count_ = 0;
        lastTick_ = 0;
        return Got::Nothing;
    case watch::Kind::Events: {
        if (!inGame_) return Got::Nothing;  // joined between a game's records
        ByteReader in(r.payload);
        uint64_t n = 0;
        if (!in.Uint(n)) return Refuse(error, "an events record without its count");
        if (events_.size() + r.payload.size() > kMaxFileBytes)
            return Refuse(error, "a game larger than any replay can be");
        // Events are decoded even when nobody asked for them, to check them and to learn the last
        // tick. The caller's vector may already hold older events, hence the size comparison.
        std::vector<Event>& out = fresh ? *fresh : scratch_;
        const std::size_t before = out.size();
        if (!DecodeEvents(std::string_view(r.payload).substr(in.Pos()), n, lastTick_, out, error))
            return Refuse(error, error);
        if (out.size() > before) lastTick_ = out.back().Tick;
        scratch_.clear();
        // The file has one count for the whole game, so batches of 2 and 3 events add up to 5 and
        // each batch's own count is left out of the kept bytes.
        count_ += n;
        events_.append(r.payload, in.Pos());
        return Got::Nothing;
    }
    case watch::Kind::Finish:
        if (!inGame_) return Got::Nothing;
        inGame_ = false;
        file = JoinParts(head_, count_, events_, r.payload);
        head_.clear();
        events_.clear();
        if (!Decode(file, rep, error)) return Got::Rubbish;
        return Got::Game;
    case watch::Kind::Abandon:
        inGame_ = false;
        return Got::Nothing;
    case watch::Kind::Ticks: return Got::Nothing;
    case watch::Kind::Over: return Got::Nothing;
    }
    return Got::Nothing;
}

std::string FeedCheck::Judge(const watch::Record& r, double now, const Sequence& hostSequence, int hostMode) {
    // A refusal lasts until the next head, which gives the side a fresh chance with a new game.
    if (r.kind == watch::Kind::Head) refused_ = false;
    if (refused_) return "its game was refused";
    std::string file, error;
    Replay rep;
    std::vector<Event> fresh;
    const auto refuse = [&](std::string why) {
        refused_ = true;
        return why;
    };
    if (game_.Take(r, file, rep, error, &fresh) == GameAssembler::Got::Rubbish) return refuse(error);
    // For example, 12 seconds after the head 12 * 50 + 500 = 1100 ticks are allowed. A head sets
    // `since_` afresh below and does not use this value.
    const int64_t allowed = static_cast<int64_t>((now - since_) * 50) + kSlackTicks;
    switch (r.kind) {
    case watch::Kind::Head: {
        since_ = now;
        const Start& s = game_.CurrentStart();
        if (!s.BattleActive || s.IsHost) return refuse("its game is not a joiner's battle game");
        if (s.Mode != hostMode) return refuse("its game is not in the host's mode");
        // Slot 0 of the sequence is not part of it; the pieces are 1 to 1000.
        for (std::size_t i = 1; i < hostSequence.size(); ++i)
            if (s.PieceSequence[i] != hostSequence[i]) return refuse("its game is not on the host's pieces");
        return {};
    }
    case watch::Kind::Events:
        if (game_.InGame() && game_.LastEventTick() > allowed) return refuse("its game runs ahead of the clock");
        return {};
    case watch::Kind::Ticks: {
        ByteReader in(r.payload);
        uint64_t t = 0;
        if (!in.Uint(t) || !in.AtEnd()) return refuse("a ticks record is corrupt");
        if (game_.InGame() && t > static_cast<uint64_t>(allowed)) return refuse("its game runs ahead of the clock");
        return {};
    }
    case watch::Kind::Finish:
        if (rep.end.Ticks > allowed) return refuse("its game runs ahead of the clock");
        return {};
    case watch::Kind::Name:
    case watch::Kind::Abandon:
    case watch::Kind::Over: return {};
    }
    return {};
}

}  // namespace vx::replay
