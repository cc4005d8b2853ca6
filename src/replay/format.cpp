/*
 * Converts a recorded game to bytes and back, in the order magic, version, start, event count,
 * events, end, checksum. Encode joins the same parts that a game sent piece by piece is made of,
 * and Decode walks one ByteReader through that order. The start is driven by one table in both
 * directions through start_fields::ForEach, while events and the end have hand-written pairs whose
 * two sides must change together. Many field reads go unchecked one by one, because a failed
 * reader stays failed and is asked once at the end.
 */
#include "replay/format.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "replay/bytes.h"
#include "replay/start_fields.h"

namespace vx::replay {

namespace {

constexpr int64_t kI32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kI32Max = std::numeric_limits<int32_t>::max();
// Given apart from kMagic, whose array also holds a terminating zero that must not reach the file.
constexpr size_t kMagicSize = 8;

// The field in column order as runs of equal cells: mostly walls and empty
// space, so a few dozen bytes.
void PutField(ByteWriter& w, const FieldArray& f) {
    // A run may go on from one first index into the next. A field of 1024 equal cells is a single
    // run of four bytes: two for the length, one for Filled, one for Tile.
    int i = 0;
    while (i < 1024) {
        const Cell c = f[i / 32][i % 32];
        int n = 1;
        while (i + n < 1024) {
            const Cell& d = f[(i + n) / 32][(i + n) % 32];
            if (d.Filled != c.Filled || d.Tile != c.Tile) break;
            ++n;
        }
        w.Uint(static_cast<uint64_t>(n));
        w.U8(c.Filled);
        w.U8(c.Tile);
        i += n;
    }
}

bool GetField(ByteReader& r, FieldArray& f) {
    int i = 0;
    while (i < 1024) {
        uint64_t n = 0;
        uint8_t filled = 0, tile = 0;
        if (!r.Uint(n) || !r.U8(filled) || !r.U8(tile)) return false;
        // The length is checked before any cell is written: at i = 1000 a run of 25 would pass the
        // end of the field, and 24 is the most allowed. A run of zero cells is refused, and so is
        // a Filled other than 0 or 1; Tile may be any byte.
        if (n == 0 || n > static_cast<uint64_t>(1024 - i) || filled > 1) {
            // The reader itself must be failed, because GetStart ignores what Get returns and
            // looks only at r.Ok().
            r.Fail();
            return false;
        }
        for (uint64_t k = 0; k < n; ++k, ++i) f[i / 32][i % 32] = Cell{filled, tile};
    }
    return true;
}

// One field of the start, written by its codec.
void Put(ByteWriter& w, int64_t v, start_fields::Signed) { w.Int(v); }
void Put(ByteWriter& w, uint64_t v, start_fields::Unsigned) { w.Uint(v); }
// The cast keeps the low eight bits, so a value has to lie in 0..255 to come back unchanged.
void Put(ByteWriter& w, int v, start_fields::Byte) { w.U8(static_cast<uint8_t>(v)); }
void Put(ByteWriter& w, const std::string& v, start_fields::Text) { w.Text(v); }
// Written as text and turned back by ParseClear, so the file does not depend on the enum's numeric
// values.
void Put(ByteWriter& w, Clear v, start_fields::ClearKindName) { w.Text(Name(v)); }
void Put(ByteWriter& w, const FieldArray& f, start_fields::FieldRuns) { PutField(w, f); }
// No count is written, which makes kBindingCount part of the layout: another value would shift
// everything that follows.
void Put(ByteWriter& w, const KeyBindings& k, start_fields::Bindings) {
    for (int i = 0; i < kBindingCount; ++i) w.Uint(k.at(i));
}
// Both ends are inclusive and neither is stored, so reader and writer depend on the table giving
// them the same first and last.
template <typename Array, typename Codec>
void Put(ByteWriter& w, const Array& a, start_fields::Each<Codec> each) {
    for (int i = each.first; i <= each.last; ++i) Put(w, a[i], each.codec);
}

// One field of the start, read and checked by its codec; a value out of
// range fails the reader.
template <typename T>
bool Get(ByteReader& r, T& out, start_fields::Signed c) {
    return r.IntIn(out, c.lo, c.hi);
}
template <typename T>
bool Get(ByteReader& r, T& out, start_fields::Unsigned c) {
    uint64_t v = 0;
    if (!r.Uint(v)) return false;
    // Compared at full width before the cast, so that a large number cannot be cut down to one
    // that looks valid. On refusal `out` keeps its old value.
    if (v > c.max) return r.Fail(), false;
    out = static_cast<T>(v);
    return true;
}
template <typename T>
bool Get(ByteReader& r, T& out, start_fields::Byte c) {
    uint8_t v = 0;
    if (!r.U8(v)) return false;
    if (v < c.lo || v > c.hi) return r.Fail(), false;
    out = static_cast<T>(v);
    return true;
}
bool Get(ByteReader& r, std::string& out, start_fields::Text c) { return r.Text(out, c.max); }
// A name that is too long or that ParseClear does not know fails the reader instead of leaving the
// default in place.
bool Get(ByteReader& r, Clear& out, start_fields::ClearKindName) {
    std::string name;
    if (!r.Text(name, kMaxName)) return false;
    const std::optional<Clear> known = ParseClear(name);
    if (!known) return r.Fail(), false;
    out = *known;
    return true;
}
bool Get(ByteReader& r, FieldArray& f, start_fields::FieldRuns) { return GetField(r, f); }
bool Get(ByteReader& r, KeyBindings& k, start_fields::Bindings) {
    for (int i = 0; i < kBindingCount; ++i)
        if (!Get(r, k.at(i), start_fields::Unsigned{0xFFFF})) return false;
    return true;
}
// Stops at the first refused element; the ones before it have already been stored.
template <typename Array, typename Codec>
bool Get(ByteReader& r, Array& a, start_fields::Each<Codec> each) {
    for (int i = each.first; i <= each.last; ++i)
        if (!Get(r, a[i], each.codec)) return false;
    return true;
}

// Outside a battle the battle rows take no bytes at all. `since` plays no part here, as files are
// written in the present layout.
void PutStart(ByteWriter& w, const Start& s) {
    start_fields::ForEach([&](const start_fields::Row& row, auto field, auto, auto codec) {
        if (row.part == start_fields::Part::Always || s.BattleActive) Put(w, field(s), codec);
    });
}

// The start as a file of `version` has it: the fields it did not have yet
// keep their defaults.
bool GetStart(ByteReader& r, Start& s, uint32_t version) {
    // Get's result is dropped on purpose: a refused field fails the reader, r.Ok() then skips
    // every later row, and the return below reports it. Skipped rows leave `s` untouched, so
    // callers pass a freshly reset Start.
    start_fields::ForEach([&](const start_fields::Row& row, auto field, auto, auto codec) {
        // BattleActive comes before every battle field, so it is known here.
        if (r.Ok() && row.since <= version && (row.part == start_fields::Part::Always || s.BattleActive))
            Get(r, field(s), codec);
    });
    return r.Ok();
}

// Writes the kind and its values but not the tick, which EncodeEvents puts in front.
void PutEvent(ByteWriter& w, const Event& e) {
    w.U8(e.What);
    switch (e.What) {
    // Packs both values into one number: scan code 30 going down is 30 * 2 + 1 = 61, and GetEvent
    // gets 30 and 1 back from 61 / 2 and 61 % 2. B must be 0 or 1.
    case Event::Key: w.Uint(static_cast<uint64_t>(e.A * 2 + e.B)); break;
    case Event::PadCount: w.Uint(static_cast<uint64_t>(e.A)); break;
    // B must stay below 256 to keep out of the joystick's part: joystick 2 with B = 7 gives 519,
    // which splits back into 2 and 7.
    case Event::PadButton: w.Uint(static_cast<uint64_t>(e.A * 256 + e.B)); break;
    case Event::PadAxis:
        w.Uint(static_cast<uint64_t>(e.A));
        w.Int(e.B);
        break;
    case Event::Received: w.Text(e.Text); break;
    case Event::Check:
        w.Int(e.A);
        w.Int(e.B);
        break;
    }
}

// May return false for a bad value without failing the reader, so callers must test the result and
// not r.Ok(). By then `e` can hold an unknown kind or half its values and must not be used.
bool GetEvent(ByteReader& r, Event& e) {
    uint8_t kind = 0;
    uint64_t v = 0;
    if (!r.U8(kind)) return false;
    e.What = static_cast<Event::Kind>(kind);
    switch (kind) {
    case Event::Key:
        // The largest valid number is scan code 255 going down, 255 * 2 + 1 = 511.
        if (!r.Uint(v) || v > 511) return false;
        e.A = static_cast<int64_t>(v / 2);
        e.B = static_cast<int64_t>(v % 2);
        return true;
    case Event::PadCount:
        if (!r.Uint(v) || v > 3) return false;
        e.A = static_cast<int64_t>(v);
        return true;
    case Event::PadButton:
        if (!r.Uint(v) || v >= 3 * 256) return false;
        e.A = static_cast<int64_t>(v / 256);
        e.B = static_cast<int64_t>(v % 256);
        return true;
    case Event::PadAxis:
        // Joystick 2, axis 1 packs to 2 * 2 + 1 = 5, the highest pair.
        if (!r.Uint(v) || v > 5) return false;
        e.A = static_cast<int64_t>(v);
        return r.IntIn(e.B, -32768, 32767);
    case Event::Received: return r.Text(e.Text, kMaxReceived);
    case Event::Check: return r.IntIn(e.A, kI32Min, kI32Max) && r.IntIn(e.B, kI32Min, kI32Max);
    default: return false;
    }
}

void PutEnd(ByteWriter& w, const End& e) {
    w.Int(e.Ticks);
    w.Int(e.LeftGame);
    w.Text(e.NextScreen);
    w.Int(e.Score);
    w.Int(e.Lines);
    w.Int(e.Level);
    // Written without a count, so the array's length is part of the layout.
    for (int32_t c : e.ClearCounts) w.Int(c);
}

// Single results are ignored because each read after a failure fails too; the final Ok covers them
// all. The score may be negative, the clear counts may not.
bool GetEnd(ByteReader& r, End& e) {
    r.IntIn(e.Ticks, 0, kMaxTicks);
    r.IntIn(e.LeftGame, 0, 1);
    r.Text(e.NextScreen, kMaxName);
    r.IntIn(e.Score, kI32Min, kI32Max);
    r.IntIn(e.Lines, kI32Min, kI32Max);
    r.IntIn(e.Level, kI32Min, kI32Max);
    for (int32_t& c : e.ClearCounts) r.IntIn(c, 0, kI32Max);
    return r.Ok();
}

}  // namespace

std::string EncodeHead(const Start& s) {
    ByteWriter w;
    w.Raw(std::string_view(kMagic, kMagicSize));
    w.Uint(kFormatVersion);
    PutStart(w, s);
    return w.Bytes();
}

// Stores each tick as the distance from the one before: after previousTick 100, ticks 100, 103 and
// 110 become 0, 3 and 7. Events must be in tick order, since a step backwards would wrap to a huge
// number that the decoders refuse. For runs that are to be joined, previousTick is the last tick
// of the run before.
std::string EncodeEvents(const Event* events, size_t count, int64_t previousTick) {
    ByteWriter w;
    for (size_t i = 0; i < count; ++i) {
        w.Uint(static_cast<uint64_t>(events[i].Tick - previousTick));
        previousTick = events[i].Tick;
        PutEvent(w, events[i]);
    }
    return w.Bytes();
}

std::string EncodeEnd(const End& e) {
    ByteWriter w;
    PutEnd(w, e);
    return w.Bytes();
}

// The count is taken as given and must match the events in `events`, or Decode will misread what
// follows.
std::string JoinParts(std::string_view head, uint64_t eventCount, std::string_view events, std::string_view end) {
    ByteWriter w;
    w.Raw(head);
    w.Uint(eventCount);
    w.Raw(events);
    w.Raw(end);
    // The sum is computed before its own four bytes are appended, so it covers everything ahead of
    // it.
    w.Fixed32(Crc32(w.Bytes()));
    return w.Bytes();
}

std::string Encode(const Replay& rep) {
    return JoinParts(EncodeHead(rep.start), rep.events.size(),
                     EncodeEvents(rep.events.data(), rep.events.size(), 0), EncodeEnd(rep.end));
}

bool DecodeHead(std::string_view head, Start& s, std::string& error) {
    s = Start{};
    if (head.size() < kMagicSize || std::memcmp(head.data(), kMagic, kMagicSize) != 0) {
        error = "the game's head is not a replay's";
        return false;
    }
    // Passes a version number that is cut off, so the read below still has to be checked. A
    // version that does get through is within the known range, and the narrowing cast loses
    // nothing.
    if (error = HeaderError(head.substr(0, kHeaderBytes)); !error.empty()) return false;
    ByteReader r(head.substr(kMagicSize));
    uint64_t version = 0;
    if (!r.Uint(version) || !GetStart(r, s, static_cast<uint32_t>(version))) {
        error = r.CutShort() ? "the game's head is cut short" : "the game's start is corrupt";
        return false;
    }
    if (!r.AtEnd()) {
        error = "the game's head has bytes after its start";
        return false;
    }
    return true;
}

bool DecodeEvents(std::string_view bytes, uint64_t count, int64_t previousTick, std::vector<Event>& out,
                  std::string& error) {
    // Every event takes at least two bytes.
    if (count > bytes.size() / 2) {
        error = "an events record holds fewer events than it counts";
        return false;
    }
    ByteReader r(bytes);
    int64_t tick = previousTick;
    const size_t before = out.size();
    // Takes back the events this call appended, so a failed part leaves `out` as it was.
    const auto fail = [&](std::string why) {
        out.resize(before);
        error = std::move(why);
        return false;
    };
    for (uint64_t i = 0; i < count; ++i) {
        Event e;
        uint64_t delta = 0;
        // The step is bounded before it is added, so a huge number never reaches the signed sum;
        // the sum is then held to the same limit.
        if (!r.Uint(delta) || delta > static_cast<uint64_t>(kMaxTicks) ||
            (tick += static_cast<int64_t>(delta)) > kMaxTicks)
            return fail("an event's tick is out of range (event " + std::to_string(i + 1) + ")");
        e.Tick = tick;
        if (!GetEvent(r, e))
            return fail("an event is corrupt (event " + std::to_string(i + 1) + " of " + std::to_string(count) + ")");
        out.push_back(std::move(e));
    }
    if (!r.AtEnd()) return fail("an events record has bytes after its events");
    return true;
}

std::string HeaderError(std::string_view bytes) {
    // Compares only the bytes present: "VXR" passes as a possible beginning, "VXA" is refused.
    const size_t n = std::min(bytes.size(), kMagicSize);
    if (std::memcmp(bytes.data(), kMagic, n) != 0) return "not a replay file";
    if (bytes.size() < kMagicSize) return {};
    ByteReader r(bytes.substr(kMagicSize));
    uint64_t version = 0;
    // An unfinished version number passes as well; Decode and DecodeHead read it again and report
    // the failure.
    if (!r.Uint(version)) return {};
    if (version >= kFirstFormatVersion && version <= kFormatVersion) return {};
    if (version < kFirstFormatVersion)
        return "the replay has format version " + std::to_string(version) +
               ", older than any this program knows (the first is " + std::to_string(kFirstFormatVersion) + ")";
    return "the replay has format version " + std::to_string(version) + ", newer than this program's version " +
           std::to_string(kFormatVersion) + ": it cannot be played";
}

// `rep` is reset and then filled along the way, so after a failure it may hold part of a game.
bool Decode(std::string_view bytes, Replay& rep, std::string& error, bool checkSum) {
    rep = Replay{};
    if (bytes.size() < kMagicSize || std::memcmp(bytes.data(), kMagic, kMagicSize) != 0) {
        error = bytes.size() < kMagicSize && std::string_view(kMagic).starts_with(bytes)
                    ? "not a replay file (cut short in its first bytes)"
                    : "not a replay file";
        return false;
    }
    if (bytes.size() > kMaxFileBytes) {
        error = "the replay is larger than any replay can be";
        return false;
    }
    if (error = HeaderError(bytes.substr(0, kHeaderBytes)); !error.empty()) return false;
    ByteReader r(bytes.substr(kMagicSize));
    uint64_t version = 0;
    if (!r.Uint(version)) {
        error = "the replay is cut short";
        return false;
    }
    const auto fail = [&](const char* what) {
        // Pos counts from behind the magic, hence the addition: a reader stopped at 12 is at byte
        // 20 of the file.
        error = r.CutShort() ? std::string("the replay is cut short")
                    : std::string("the replay is corrupt (") + what + " at byte " +
                          std::to_string(r.Pos() + kMagicSize) + ")";
        return false;
    };
    rep.FormatVersion = static_cast<uint32_t>(version);
    if (!GetStart(r, rep.start, rep.FormatVersion)) return fail("start of game");
    uint64_t count = 0;
    // A count that no permitted file could hold is reported as corrupt; the next test handles one
    // that is merely too large for the bytes left.
    if (!r.Uint(count) || count > kMaxFileBytes / 2) return fail("event count");
    // Every event takes at least two bytes: a count the rest cannot hold
    // means the file ends early.
    if (count > (bytes.size() - kMagicSize - r.Pos()) / 2) {
        error = "the replay is cut short";
        return false;
    }
    // Comes after both count checks, so the memory asked for is bounded by the bytes really there.
    rep.events.resize(count);
    int64_t tick = 0;
    for (Event& e : rep.events) {
        uint64_t delta = 0;
        if (!r.Uint(delta) || delta > static_cast<uint64_t>(kMaxTicks)) return fail("event tick");
        tick += static_cast<int64_t>(delta);
        e.Tick = tick;
        if (tick > kMaxTicks || !GetEvent(r, e)) return fail("event");
    }
    if (!GetEnd(r, rep.end)) return fail("end of game");
    // Steps are never negative, so the last tick is the highest and one comparison covers all
    // events. Without events it is 0.
    if (tick > rep.end.Ticks) return fail("event after the end");
    // Taken before the stored sum is read, because the sum does not cover itself.
    const size_t bodyEnd = r.Pos() + kMagicSize;
    uint32_t stored = 0;
    if (!r.Fixed32(stored)) {
        error = "the replay is cut short";
        return false;
    }
    if (!r.AtEnd()) {
        error = "the replay is corrupt (bytes after its end)";
        return false;
    }
    // Tested last, so damage that breaks a field is reported with its position and not just as a
    // wrong sum.
    if (checkSum && stored != Crc32(bytes.substr(0, bodyEnd))) {
        error = "the replay is corrupt (its checksum does not match)";
        return false;
    }
    return true;
}

uint32_t Crc32(std::string_view bytes) {
    // zlib takes a length of its own width: feed it in slices that fit.
    uLong crc = crc32(0L, Z_NULL, 0);
    // Handing the running value back in gives the same result as a single pass. Empty input skips
    // the loop and yields 0.
    while (!bytes.empty()) {
        const uInt n = static_cast<uInt>(std::min<size_t>(bytes.size(), 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), n);
        bytes.remove_prefix(n);
    }
    return static_cast<uint32_t>(crc);
}

}  // namespace vx::replay
