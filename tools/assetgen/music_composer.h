// Writes the game's tunes as four-channel modules: a melody, a bass line,
// a chord channel played as tracker arpeggios, and drums. A tune is given
// by its tempo, key, scale, chord progression per pattern and order; the
// melody is composed from the chords with the tune's own seeded generator,
// so a tune is the same on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mod_writer.h"

namespace vx::assetgen {

enum class LeadSound { Pulse, Bell, Saw, Flute };
enum class DrumStyle { Straight, Halftime, Drive, Shuffle };

struct TuneRecipe {
    std::string title;
    int speed = 6;  // ticks a row
    int bpm = 125;
    int tonic = 0;                     // note index 0..11 of the key
    std::vector<int> scale;            // semitones of the seven degrees
    std::vector<std::vector<int>> patterns;  // four chord degrees (0..6) a pattern, one a bar
    std::vector<int> order;
    LeadSound lead = LeadSound::Pulse;
    DrumStyle drums = DrumStyle::Straight;
    double density = 0.5;  // how busy the melody is, 0..1
    uint64_t seed = 1;
};

ModSong ComposeTune(const TuneRecipe& recipe);

inline const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
inline const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
inline const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};

}  // namespace vx::assetgen
