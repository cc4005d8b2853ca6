/*
 * Mixes voices one after another into a single buffer whose length is fixed at construction, so
 * overlapping voices sum and can pass 1. Scaling to the peak therefore belongs after the last
 * voice, with the edge fades following it. Each voice seeds its own generator, which keeps noise
 * repeatable.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

#include "rng.h"

namespace vx::assetgen {

namespace {
constexpr double kTau = 6.28318530717958647692;

double Oscillator(Wave w, double phase, Prng& rng) {
    double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return std::sin(kTau * p);
        case Wave::Square: return p < 0.5 ? 0.8 : -0.8;
        case Wave::Saw: return 2 * p - 1;
        case Wave::Triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        case Wave::Noise: return rng.Signed();
    }
    return 0;
}
}  // namespace

Synth::Synth(double seconds, int rate) : rate_(rate), samples_(static_cast<size_t>(seconds * rate), 0.0) {}

void Synth::Add(const Voice& v, uint64_t seed) {
    Prng rng(seed);
    const int first = static_cast<int>(v.start * rate_);
    const int count = static_cast<int>(v.duration * rate_);
    double phase = 0, smooth = 0;
    for (int i = 0; i < count; ++i) {
        size_t at = static_cast<size_t>(first + i);
        // A voice running past the end is cut off; the buffer never grows.
        if (at >= samples_.size()) break;
        double t = static_cast<double>(i) / count;
        double secs = static_cast<double>(i) / rate_;
        // Equal times give equal pitch ratios: 110 to 440 Hz passes 220 halfway. Both ends must be
        // above zero.
        double hz = v.startHz * std::pow(v.endHz / v.startHz, t);
        if (v.vibratoDepth > 0) hz *= 1 + v.vibratoDepth * std::sin(kTau * v.vibratoHz * secs);
        // Summing the phase keeps the wave continuous while the pitch moves.
        phase += hz / rate_;
        double s = Oscillator(v.wave, phase, rng);
        smooth += v.lowpass * (s - smooth);
        double env = secs < v.attack ? secs / v.attack : std::pow(1 - t, v.decayPower);
        samples_[at] += smooth * env * v.volume;
    }
}

void Synth::Normalise(double peak) {
    double top = 0;
    for (double s : samples_) top = std::max(top, std::fabs(s));
    // Silence stays silent instead of dividing by zero.
    if (top <= 0) return;
    for (double& s : samples_) s *= peak / top;
}

void Synth::SoftEdges(double seconds) {
    // Capped at half the buffer so the two fades never overlap.
    size_t n = std::min(samples_.size() / 2, static_cast<size_t>(seconds * rate_));
    for (size_t i = 0; i < n; ++i) {
        double f = static_cast<double>(i) / n;
        samples_[i] *= f;
        samples_[samples_.size() - 1 - i] *= f;
    }
}

}  // namespace vx::assetgen
