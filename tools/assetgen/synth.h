// Tiny offline synthesis for the sound effects and the tune instruments:
// oscillators with pitch sweeps, filtered noise and envelopes, mixed into
// a buffer of samples in -1..1.
#pragma once

#include <cstdint>
#include <vector>

namespace vx::assetgen {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Voice {
    Wave wave = Wave::Sine;
    double startHz = 440, endHz = 440;  // exponential sweep over the duration
    double start = 0, duration = 0.1;   // seconds
    double attack = 0.005, decayPower = 1.0;  // decay: (1 - t)^power after the attack
    double volume = 0.5;
    double vibratoHz = 0, vibratoDepth = 0;   // depth as a fraction of the pitch
    double lowpass = 1.0;  // one-pole smoothing 0..1 (1 = none), for noise
};

class Synth {
public:
    explicit Synth(double seconds, int rate);
    void Add(const Voice& v, uint64_t seed = 1);
    // Evens out the peak level to `peak`.
    void Normalise(double peak);
    // A short fade at both ends against clicks.
    void SoftEdges(double seconds);
    const std::vector<double>& Samples() const { return samples_; }

private:
    int rate_;
    std::vector<double> samples_;
};

}  // namespace vx::assetgen
