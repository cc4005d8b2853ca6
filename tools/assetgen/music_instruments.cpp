// The tracker instruments, synthesised as 8-bit samples. Pitched ones hold
// whole waveform cycles and loop; the drums play once. A 32-byte cycle
// played at the middle octave's C sounds a C, so notes mean what they say.
#include <algorithm>
#include <cmath>

#include "music_instruments.h"
#include "rng.h"

namespace vx::assetgen {

namespace {
constexpr double kTau = 6.28318530717958647692;
// The rate at which a sample plays for the middle octave's C.
constexpr double kBaseRate = 8287.0;

int8_t ToByte(double v) { return static_cast<int8_t>(std::clamp(std::lround(v * 127.0), -127L, 127L)); }

ModSample Looped(const char* name, int cycle, int cycles, int volume, double (*wave)(double)) {
    ModSample s;
    s.name = name;
    s.volume = volume;
    for (int i = 0; i < cycle * cycles; ++i) s.data.push_back(ToByte(wave(static_cast<double>(i % cycle) / cycle)));
    s.loopStart = 0;
    s.loopLength = static_cast<int>(s.data.size());
    return s;
}

double PulseWave(double p) { return p < 0.25 ? 0.7 : -0.7; }
double SawWave(double p) { return 0.8 * (1 - 2 * p); }
double TriangleWave(double p) { return p < 0.5 ? 4 * p - 1 : 3 - 4 * p; }
double FluteWave(double p) { return 0.75 * std::sin(kTau * p) + 0.2 * std::sin(2 * kTau * p); }
double BassWave(double p) { return 0.6 * (1 - 2 * p) + 0.3 * std::sin(kTau * p); }

ModSample OneShot(const char* name, int length, int volume, double (*shape)(int, Prng&)) {
    ModSample s;
    s.name = name;
    s.volume = volume;
    Prng rng(static_cast<uint64_t>(length) * 31 + static_cast<uint64_t>(name[0]));
    for (int i = 0; i < length; ++i) s.data.push_back(ToByte(shape(i, rng)));
    if (s.data.size() % 2) s.data.push_back(0);
    return s;
}

double Kick(int i, Prng&) {
    double t = i / kBaseRate;
    double hz = 40 + 110 * std::exp(-t * 30);
    return std::sin(kTau * (40 * t + 110 * (1 - std::exp(-t * 30)) / 30)) * std::exp(-t * 9) * (hz > 0 ? 1 : 0);
}
double Snare(int i, Prng& rng) {
    double t = i / kBaseRate;
    return (0.7 * rng.Signed() + 0.4 * std::sin(kTau * 190 * t)) * std::exp(-t * 18);
}
double Hat(int i, Prng& rng) {
    double t = i / kBaseRate;
    return 0.6 * rng.Signed() * std::exp(-t * 70);
}
double Bell(int i, Prng&) {
    // One cycle is 32 samples, as for the looped instruments.
    double p = i / 32.0;
    double t = i / kBaseRate;
    return (0.6 * std::sin(kTau * p) + 0.3 * std::sin(kTau * 2.76 * p) + 0.1 * std::sin(kTau * 5.4 * p)) *
           std::exp(-t * 2.5);
}
}  // namespace

std::vector<ModSample> TuneInstruments(LeadSound lead) {
    std::vector<ModSample> s(kInstrumentCount);
    switch (lead) {
        case LeadSound::Pulse: s[kLead - 1] = Looped("lead pulse", 32, 16, 48, PulseWave); break;
        case LeadSound::Saw: s[kLead - 1] = Looped("lead saw", 32, 16, 44, SawWave); break;
        case LeadSound::Flute: s[kLead - 1] = Looped("lead flute", 32, 16, 56, FluteWave); break;
        case LeadSound::Bell: s[kLead - 1] = OneShot("lead bell", 12000, 60, Bell); break;
    }
    s[kBass - 1] = Looped("bass", 64, 8, 56, BassWave);
    s[kChord - 1] = Looped("chords", 32, 16, 40, TriangleWave);
    s[kKick - 1] = OneShot("kick", 2400, 64, Kick);
    s[kSnare - 1] = OneShot("snare", 2200, 52, Snare);
    s[kHat - 1] = OneShot("hat", 600, 40, Hat);
    return s;
}

}  // namespace vx::assetgen
