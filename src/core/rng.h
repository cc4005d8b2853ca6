// The one random generator of the game. Seedable, so that a game can be
// replayed tick by tick; the program seeds it from the clock at start-up.
#pragma once

#include <cstdint>

namespace vx {

class Rng {
public:
    explicit Rng(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed) { state_ = seed; }
    // What Seed takes back to this point of the sequence (a replay keeps it).
    uint64_t SeedNow() const { return state_; }

    // Uniform integer in 0..n-1; 0 when n <= 0 (the game's random(n)).
    int32_t Random(int32_t n) {
        if (n <= 0) return 0;
        // Lemire's multiply-shift: unbiased enough for n far below 2^32.
        uint64_t r = Next() >> 32;
        return static_cast<int32_t>((r * static_cast<uint64_t>(n)) >> 32);
    }

    // Uniform integer in lo..hi inclusive.
    int32_t Range(int32_t lo, int32_t hi) { return lo + Random(hi - lo + 1); }

    uint64_t Next() {
        // splitmix64: small state, passes the usual statistical tests.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    uint64_t state_ = 1;
};

}  // namespace vx
