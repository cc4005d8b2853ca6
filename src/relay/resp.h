// The little of Redis's wire format (RESP 2) that a room directory needs:
// commands out as arrays of bulk strings, replies read back incrementally.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx::relay {

struct RespValue {
    enum class Kind { Simple, Error, Integer, Bulk, Nil, Array } kind = Kind::Nil;
    std::string text;  // Simple, Error, Bulk
    int64_t integer = 0;
    std::vector<RespValue> items;  // Array
};

std::string RespCommand(const std::vector<std::string>& args);

// Takes one whole reply off the front of `buffer`. Nothing while it is not
// all there; `bad` is set (and nothing taken) when the bytes are no reply.
std::optional<RespValue> TakeReply(std::string& buffer, bool& bad);

}  // namespace vx::relay
