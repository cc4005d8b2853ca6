// Reading the handshake texts off a stream. TCP keeps no boundaries: two
// greetings sent 10 ms apart may arrive as one block, and one text may come
// in pieces over several polls. A reader keeps the unmatched beginning of the
// text it expects (never more than that text's length) until the rest comes.
#pragma once

#include <string>
#include <string_view>

namespace vx {

class HandshakeReader {
public:
    // `repeated` may come any number of times; `last`, if given, ends the
    // handshake and may be followed by other bytes.
    explicit HandshakeReader(std::string_view repeated, std::string_view last = {})
        : repeated_(repeated), last_(last) {}

    struct Result {
        int repeats = 0;        // whole copies of the repeated text in this read
        bool last = false;      // the last text has come
        std::string after;      // what followed the last text
    };

    // Takes one read. Bytes that cannot belong to the expected texts spoil
    // the whole read: it counts nothing and nothing of it is kept.
    Result Take(std::string_view bytes);

    // The beginning held for the next read.
    const std::string& Held() const { return held_; }
    void Clear() { held_.clear(); }

private:
    std::string repeated_, last_;
    std::string held_;
};

}  // namespace vx
