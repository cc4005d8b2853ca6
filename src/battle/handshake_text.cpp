/*
 * Counts whole greetings in a byte stream, carrying an unfinished beginning from one Take to the
 * next.
 */
#include "battle/handshake_text.h"

namespace vx {

HandshakeReader::Result HandshakeReader::Take(std::string_view bytes) {
    if (bytes.empty()) return {};
    const std::string text = held_ + std::string(bytes);
    held_.clear();
    std::string_view rest = text;
    Result r;
    // repeated_ must not be empty, or this loop would never end.
    while (rest.starts_with(repeated_)) {
        rest.remove_prefix(repeated_.size());
        ++r.repeats;
    }
    if (!last_.empty() && rest.starts_with(last_)) {
        r.last = true;
        r.after = std::string(rest.substr(last_.size()));
        return r;
    }
    const auto beginningOf = [rest](std::string_view whole) {
        return !whole.empty() && rest.size() < whole.size() && whole.starts_with(rest);
    };
    // An empty rest passes as a beginning, so a read ending exactly on a repeated text still
    // returns its count.
    if (!beginningOf(repeated_) && !beginningOf(last_)) return {};
    held_ = std::string(rest);
    return r;
}

}  // namespace vx
