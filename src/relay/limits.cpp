/*
 * Three separate bookkeepers, none of which reads a clock or starts a timer: the caller passes in
 * the time and acts on the answer. In AttemptLimiter, Failed writes a record per address and
 * DelayFor turns it into a wait. AddressCount pairs each successful Take with one Give, and
 * RateBucket keeps a balance that may fall below zero.
 */
#include "relay/limits.h"

#include <algorithm>
#include <cmath>

namespace vx::relay {

namespace {
constexpr double kWindowSeconds = 60;
}

double AttemptLimiter::DelayFor(const std::string& address, double now) {
    auto it = byAddress_.find(address);
    if (it == byAddress_.end()) return 0;
    Record& r = it->second;
    if (now - r.windowStart >= kWindowSeconds && now - r.last >= kWindowSeconds) {
        byAddress_.erase(it);
        return 0;
    }
    if (r.failures < limits_.freeFailures) return 0;
    const double steps = static_cast<double>(r.failures - limits_.freeFailures);
    // With the default limits the fifth failure gives 2^0, so 1 s, the sixth 2 s, the ninth 16 s,
    // and the tenth 32 s, cut to 30.
    const double delay = std::min(limits_.maxDelaySeconds, limits_.firstDelaySeconds * std::pow(2.0, steps));
    return std::max(0.0, r.last + delay - now);
}

void AttemptLimiter::Failed(const std::string& address, double now) {
    Record& r = byAddress_[address];
    // The count starts again only after a quiet minute: an address that keeps
    // guessing stays at the longest delay.
    if (r.failures == 0 || now - r.last >= kWindowSeconds) {
        r.windowStart = now;
        r.failures = 0;
    }
    ++r.failures;
    r.last = now;
}

void AttemptLimiter::Prune(double now) {
    std::erase_if(byAddress_, [now](const auto& kv) { return now - kv.second.last >= kWindowSeconds; });
}

bool AddressCount::Take(const std::string& address) {
    std::size_t& n = held_[address];
    if (n >= per_) return false;
    ++n;
    return true;
}

void AddressCount::Give(const std::string& address) {
    auto it = held_.find(address);
    if (it == held_.end()) return;
    if (--it->second == 0) held_.erase(it);
}

std::size_t AddressCount::Of(const std::string& address) const {
    auto it = held_.find(address);
    return it == held_.end() ? 0 : it->second;
}

double RateBucket::Spend(std::size_t bytes, double now) {
    // A negative last_ marks the first call: the bucket is still full and there is no interval to
    // refill for.
    if (last_ >= 0) tokens_ = std::min(burst_, tokens_ + (now - last_) * rate_);
    last_ = now;
    tokens_ -= static_cast<double>(bytes);
    // The pause is the time the rate needs to pay off the debt: 32768 bytes overdrawn at 65536 a
    // second is 0.5 s.
    return tokens_ >= 0 ? 0 : -tokens_ / rate_;
}

}  // namespace vx::relay
