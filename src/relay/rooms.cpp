/*
 * Keeps the rooms by code and decides who may enter them, leaving sending and closing to its user.
 * Open makes a room, Call checks a caller and files a numbered call, and Answer turns that call
 * into a pair of members. HostGone and Expire remove rooms and return the connections that must be
 * told or closed. Times come in as seconds from the caller, and must be from one clock throughout.
 */
#include "relay/rooms.h"

#include <algorithm>

namespace vx::relay {

std::string RoomBook::Open(const std::string& code, const std::string& key, const std::string& feedToken,
                           ConnId host, const std::string& address, const RoomInfo& info, double now) {
    if (rooms_.count(code)) return "code in use";
    // The last check, because it takes a place that only Close gives back; a refusal after it
    // would lose the place.
    if (!roomsPerAddress_.Take(address)) return "too many rooms from your address";
    Room& r = rooms_[code];
    r.code = code;
    r.key = key;
    r.feedToken = feedToken;
    r.host = host;
    r.hostAddress = address;
    r.info = info;
    // Whatever state the host's hello carried, a new room starts out waiting.
    r.info.state = RoomState::Waiting;
    r.opened = now;
    return {};
}

const Room* RoomBook::Find(const std::string& code) const {
    auto it = rooms_.find(code);
    return it == rooms_.end() ? nullptr : &it->second;
}

RoomBook::Called RoomBook::Call(const std::string& code, ConnId caller, CallKind kind, const std::string& feedToken,
                                double now) {
    Called c;
    auto it = rooms_.find(code);
    if (it == rooms_.end()) {
        c.error = "no game has that code";
        return c;
    }
    Room& r = it->second;
    switch (kind) {
    case CallKind::Battle:
        // One joiner a room, counting one whose call is still out.
        if (r.joined || std::any_of(r.calls.begin(), r.calls.end(),
                                    [](const auto& kv) { return kv.second.kind == CallKind::Battle; })) {
            c.error = "that game already has its two players";
            return c;
        }
        break;
    case CallKind::Watch:
        if (r.watchers >= limits_.watchersPerRoom) {
            c.error = "that game has all the watchers it can take";
            return c;
        }
        // Counted when the call is filed, not when it is answered, so calls still out cannot push
        // a room past its limit.
        ++r.watchers;
        break;
    case CallKind::Feed:
        // A feed needs a joined battle and the token that the room's joiner was given, and only
        // one is let in at a time.
        if (!r.joined || r.feedTaken || feedToken != r.feedToken) {
            c.error = "no feed is wanted from you";
            return c;
        }
        r.feedTaken = true;
        break;
    }
    // Numbers run per room, so an id means something only together with its code.
    c.id = r.nextCall++;
    c.host = r.host;
    r.calls[c.id] = Room::Call{caller, kind, now};
    return c;
}

RoomBook::Answered RoomBook::Answer(const std::string& code, const std::string& key, uint32_t id, ConnId answering) {
    Answered a;
    auto it = rooms_.find(code);
    // A wrong key is told the same as a missing room: nothing to learn from it.
    if (it == rooms_.end() || it->second.key != key) {
        a.error = "no such call";
        return a;
    }
    Room& r = it->second;
    auto call = r.calls.find(id);
    if (call == r.calls.end()) {
        a.error = "no such call";
        return a;
    }
    a.caller = call->second.caller;
    a.kind = call->second.kind;
    // Removed at once, so a call can be answered only once.
    r.calls.erase(call);
    if (a.kind == CallKind::Battle) {
        r.joined = true;
        r.info.state = RoomState::Playing;
    }
    r.members.push_back(a.caller);
    r.members.push_back(answering);
    return a;
}

void RoomBook::Leave(const std::string& code, ConnId conn, bool watcher) {
    auto it = rooms_.find(code);
    if (it == rooms_.end()) return;
    Room& r = it->second;
    std::erase(r.members, conn);
    std::erase_if(r.calls, [&](const auto& kv) { return kv.second.caller == conn; });
    // The test keeps the unsigned count from wrapping below zero.
    if (watcher && r.watchers > 0) --r.watchers;
}

void RoomBook::SetState(const std::string& code, RoomState state) {
    auto it = rooms_.find(code);
    // Until a joiner is in, the host's word is ignored and the room stays waiting.
    if (it != rooms_.end() && it->second.joined) it->second.info.state = state;
}

// Copies out what the network side needs and gives back the address's place. The room itself stays
// in rooms_, so whoever calls this must erase it straight afterwards.
RoomBook::Closed RoomBook::Close(Room& r) {
    Closed c;
    c.code = r.code;
    c.host = r.host;
    c.members = r.members;
    for (const auto& [id, call] : r.calls) c.callers.push_back(call.caller);
    roomsPerAddress_.Give(r.hostAddress);
    return c;
}

std::optional<RoomBook::Closed> RoomBook::HostGone(const std::string& code) {
    auto it = rooms_.find(code);
    if (it == rooms_.end()) return std::nullopt;
    Closed c = Close(it->second);
    rooms_.erase(it);
    return c;
}

RoomBook::Timeouts RoomBook::Expire(double now) {
    Timeouts t;
    for (auto it = rooms_.begin(); it != rooms_.end();) {
        Room& r = it->second;
        std::erase_if(r.calls, [&](const auto& kv) {
            if (now - kv.second.since < limits_.answerSeconds) return false;
            t.unanswered.push_back(kv.second.caller);
            // The place the call held is free again.
            if (kv.second.kind == CallKind::Watch && r.watchers > 0) --r.watchers;
            if (kv.second.kind == CallKind::Feed) r.feedTaken = false;
            return true;
        });
        if (!r.joined && now - r.opened >= limits_.unusedRoomSeconds) {
            // Calls dropped just above are no longer in r.calls, so their callers appear in
            // t.unanswered and not in c.callers as well.
            Closed c = Close(r);
            c.expired = true;
            t.rooms.push_back(std::move(c));
            it = rooms_.erase(it);
        } else {
            ++it;
        }
    }
    return t;
}

std::vector<std::pair<std::string, RoomInfo>> RoomBook::Listed(std::size_t most, bool publicOnly) const {
    std::vector<std::pair<std::string, RoomInfo>> out;
    for (const auto& [code, r] : rooms_) {
        // Counts rooms put out, not rooms passed over: private ones do not use up the limit. The
        // order is that of the codes.
        if (out.size() >= most) break;
        if (r.info.isPublic || !publicOnly) out.emplace_back(code, r.info);
    }
    return out;
}

}  // namespace vx::relay
