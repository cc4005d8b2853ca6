// The body of the relay's fuzz target, shared with the test that replays its
// seeds: every line is read as a hello, a room message and a relay reply,
// what reads must write back the same, and the hellos drive a room book as
// the relay would, so that no order of them breaks its books.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "relay/code.h"
#include "relay/hello.h"
#include "relay/redis_directory.h"
#include "relay/resp.h"
#include "relay/rooms.h"

namespace vx::fuzz {

inline void Check(bool ok) {
    if (!ok) std::abort();
}

inline int FuzzRelay(const uint8_t* data, size_t size) {
    using namespace vx::relay;
    std::string buffer(reinterpret_cast<const char*>(data), size);
    // The same bytes as a directory's replies.
    {
        std::string resp = buffer;
        bool bad = false;
        while (auto v = TakeReply(resp, bad)) {
        }
        Holder h;
        RoomInfo info;
        if (RedisDirectory::ReadEntry(buffer, h, info)) Check(RedisDirectory::ReadEntry(RedisDirectory::Entry(h, info), h, info));
    }
    Limits limits;
    RoomBook book(limits);
    double now = 0;
    ConnId next = 1;
    std::string lastCode, lastKey;
    while (auto line = TakeLine(buffer)) {
        now += 1;
        if (auto code = NormalizeCode(*line)) Check(NormalizeCode(DisplayCode(*code)) == code);
        if (auto r = ParseReply(*line)) (void)r;
        if (auto m = ParseRoomMessage(*line)) {
            Check(FormatRoomMessage(*m) == *line + "\n");
            book.SetState(lastCode, m->state);
        }
        const auto h = ParseHello(*line);
        if (!h) continue;
        Check(FormatHello(*h) == *line + "\n");
        const ConnId id = next++;
        switch (h->kind) {
        case Hello::Kind::Host: {
            const std::string code = CodeFromBytes({uint8_t(id), uint8_t(id >> 8), 0, 0, 1});
            if (book.Open(code, HexSecret(id), HexSecret(~id), id, line->substr(0, 20), h->room, now).empty()) {
                lastCode = code;
                lastKey = HexSecret(id);
            }
            break;
        }
        case Hello::Kind::Join:
        case Hello::Kind::Watch:
        case Hello::Kind::Feed: {
            const CallKind k = h->kind == Hello::Kind::Join ? CallKind::Battle
                               : h->kind == Hello::Kind::Watch ? CallKind::Watch
                                                               : CallKind::Feed;
            const auto c = book.Call(h->code, id, k, h->secret, now);
            // Answered at once with the room's own key when it is the last room.
            if (c.error.empty() && h->code == lastCode) {
                const auto a = book.Answer(lastCode, lastKey, c.id, next++);
                Check(a.error.empty() && a.caller == id);
            }
            break;
        }
        case Hello::Kind::Answer: book.Answer(h->code, h->secret, h->call, id); break;
        case Hello::Kind::List:
            for (const auto& [code, info] : book.Listed(1000)) Check(info.isPublic && book.Has(code));
            break;
        }
        if (id % 7 == 0) book.Leave(lastCode, id - 1, id % 2 == 0);
        if (id % 11 == 0) book.HostGone(lastCode);
        if (id % 5 == 0) book.Expire(now * 60);
        for (const auto& [code, r] : book.Listed(1000, false)) Check(r.state == RoomState::Waiting || book.Find(code)->joined);
    }
    return 0;
}

}  // namespace vx::fuzz
