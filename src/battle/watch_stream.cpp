/*
 * Writes records as bytes and cuts received bytes back into records, keeping an unfinished one
 * until the rest arrives. Callers keep payloads within kMaxRecordPayload: Encode writes a longer
 * one, but Feed refuses it and stays failed.
 */
#include "battle/watch_stream.h"

namespace vx::watch {

namespace {

bool KnownKind(uint8_t k) {
    switch (static_cast<Kind>(k)) {
    case Kind::Name:
    case Kind::Head:
    case Kind::Events:
    case Kind::Ticks:
    case Kind::Finish:
    case Kind::Abandon:
    case Kind::Over: return true;
    }
    return false;
}

}  // namespace

std::string Encode(Side side, Kind kind, std::string_view payload) {
    std::string out;
    out.reserve(kRecordHeader + payload.size());
    out.push_back(static_cast<char>(side));
    out.push_back(static_cast<char>(kind));
    const auto n = static_cast<uint32_t>(payload.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    out.append(payload);
    return out;
}

std::string Encode(const Record& r) { return Encode(r.side, r.kind, r.payload); }

bool RecordReader::Feed(std::string_view bytes, std::vector<Record>& out) {
    if (failed_) return false;
    buf_.append(bytes);
    std::size_t pos = 0;
    while (buf_.size() - pos >= kRecordHeader) {
        const auto* p = reinterpret_cast<const unsigned char*>(buf_.data() + pos);
        uint32_t n = 0;
        // Low byte first: length bytes 2C 01 00 00 give 0x2C + (0x01 << 8) = 300.
        for (int i = 0; i < 4; ++i) n |= static_cast<uint32_t>(p[2 + i]) << (8 * i);
        // Judged from the header alone, so a bad length is refused before its payload is waited
        // for. Records cut earlier in this call stay in `out`.
        if (p[0] > 1 || !KnownKind(p[1]) || n > kMaxRecordPayload) {
            failed_ = true;
            buf_.clear();
            return false;
        }
        // The header stays buffered too, and the next call parses it again.
        if (buf_.size() - pos - kRecordHeader < n) break;
        out.push_back(Record{static_cast<Side>(p[0]), static_cast<Kind>(p[1]),
                             buf_.substr(pos + kRecordHeader, n)});
        pos += kRecordHeader + n;
    }
    buf_.erase(0, pos);
    return true;
}

}  // namespace vx::watch
