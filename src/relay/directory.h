// Where a room lives when several relays share one room directory: the
// relay that made a room holds it, and the others send its callers there.
// Without a shared directory each relay knows only its own rooms.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "relay/hello.h"

namespace vx::relay {

// Where a room's relay takes callers: a host:port per carrier.
struct Holder {
    std::string tcp, ws;
};

using RoomList = std::vector<std::pair<std::string, RoomInfo>>;

class Directory {
public:
    virtual ~Directory() = default;
    // Takes the code for this relay; done(false) when another holds it (or
    // the directory cannot be reached: no room is made that others cannot find).
    virtual void Claim(const std::string& code, const RoomInfo& info, std::function<void(bool)> done) = 0;
    // The room's state changed, or it is still there (keeps the entry alive).
    virtual void Update(const std::string& code, const RoomInfo& info) = 0;
    virtual void Release(const std::string& code) = 0;
    // The relay that holds the code, if any does.
    virtual void Locate(const std::string& code, std::function<void(std::optional<Holder>)> done) = 0;
    // Public rooms on every relay.
    virtual void List(std::size_t most, std::function<void(RoomList)> done) = 0;
};

}  // namespace vx::relay
