// What keeps the relay from being a guessing machine or a free pipe: code
// attempts per address, connections and rooms per address, and a byte rate
// per connection. Times are seconds on a steady clock, passed in.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace vx::relay {

struct Limits {
    double helloSeconds = 5;         // a new connection's hello within this
    double unusedRoomSeconds = 600;  // a room nobody joined expires
    double answerSeconds = 10;       // the host's answer to a call within this
    double writeStallSeconds = 10;   // a peer that takes nothing for this long is dropped
    std::size_t roomsPerAddress = 8;
    std::size_t connectionsPerAddress = 64;
    std::size_t connections = 30000;  // all told
    std::size_t watchersPerRoom = 16;
    // Failed code attempts: this many a minute go through at once, then each
    // further one waits twice as long as the one before, up to the cap.
    std::size_t freeFailures = 5;
    double firstDelaySeconds = 1;
    double maxDelaySeconds = 30;
    // A battle is a few hundred bytes a second and a watch stream a few
    // kilobytes; the cap is far above both and cheap for the relay to carry.
    double bytesPerSecond = 64 * 1024;
    double burstBytes = 256 * 1024;
};

// Failed code attempts per address over the last minute.
class AttemptLimiter {
public:
    explicit AttemptLimiter(const Limits& limits) : limits_(limits) {}
    // How long the address must wait before its next attempt is looked at
    // (0: at once). An address quiet for a minute is forgotten.
    double DelayFor(const std::string& address, double now);
    void Failed(const std::string& address, double now);
    // Forgets addresses with nothing in the last minute (called now and then).
    void Prune(double now);
    std::size_t Tracked() const { return byAddress_.size(); }

private:
    struct Record {
        double windowStart = 0;
        std::size_t failures = 0;
        double last = 0;
    };
    const Limits& limits_;
    std::map<std::string, Record> byAddress_;
};

// Counts what each address holds (connections, rooms).
class AddressCount {
public:
    explicit AddressCount(std::size_t perAddress) : per_(perAddress) {}
    // Takes one for the address; false (and nothing taken) at its limit.
    bool Take(const std::string& address);
    void Give(const std::string& address);
    std::size_t Of(const std::string& address) const;

private:
    std::size_t per_;
    std::map<std::string, std::size_t> held_;
};

// A token bucket: bytes may pass at `rate` a second, `burst` at once.
class RateBucket {
public:
    RateBucket(double rate, double burst) : rate_(rate), burst_(burst), tokens_(burst) {}
    // Counts `bytes` as passed at `now`; returns how long the connection
    // must pause before it reads again (0: it need not).
    double Spend(std::size_t bytes, double now);

private:
    double rate_, burst_, tokens_;
    double last_ = -1;
};

}  // namespace vx::relay
