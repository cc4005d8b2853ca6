// The five tunes: the title's calm bell theme, three game tunes of rising
// drive, and the rocket's fast march.
#include "generators.h"
#include "music_composer.h"

namespace vx::assetgen {

namespace {

// Builds the recipes afresh on each call, paired with the file name each is written under. In
// every recipe the order entries must stay below the number of patterns. Patterns 0 and 1 hold the
// same four values, and 0 is listed once, at the start, so the later rounds begin from 1.
std::vector<std::pair<const char*, TuneRecipe>> Tunes() {
    std::vector<std::pair<const char*, TuneRecipe>> t;
    TuneRecipe title;
    title.title = "vendrix title";
    title.speed = 6;
    title.bpm = 112;
    title.tonic = 2;  // D major
    title.scale = kMajor;
    title.patterns = {{0, 4, 5, 3}, {0, 4, 5, 3}, {5, 3, 0, 4}, {1, 4, 0, 0}};
    title.order = {0, 1, 2, 3, 1, 2, 3};
    title.lead = LeadSound::Bell;
    title.drums = DrumStyle::Halftime;
    title.density = 0.35;
    title.seed = 1001;
    t.push_back({"title.dat", title});

    // Tonics count semitones up from C, so 9 is A.
    TuneRecipe a;
    a.title = "vendrix type a";
    a.speed = 6;
    a.bpm = 125;
    a.tonic = 9;  // A minor
    a.scale = kMinor;
    a.patterns = {{0, 5, 2, 6}, {0, 5, 2, 6}, {3, 0, 4, 4}, {5, 6, 0, 0}};
    a.order = {0, 1, 2, 3, 1, 2, 3};
    a.lead = LeadSound::Pulse;
    a.drums = DrumStyle::Straight;
    a.density = 0.6;
    a.seed = 2002;
    t.push_back({"typea.dat", a});

    // Five patterns here, so the order may run up to 4.
    TuneRecipe b;
    b.title = "vendrix type b";
    b.speed = 5;
    b.bpm = 140;
    b.tonic = 7;  // G major
    b.scale = kMajor;
    b.patterns = {{0, 3, 4, 0}, {0, 3, 4, 0}, {5, 1, 4, 4}, {3, 4, 0, 0}, {5, 3, 1, 4}};
    b.order = {0, 1, 2, 3, 4, 1, 2, 3, 4};
    b.lead = LeadSound::Flute;
    b.drums = DrumStyle::Shuffle;
    b.density = 0.55;
    b.seed = 3003;
    t.push_back({"typeb.dat", b});

    // By the usual MOD timing of 2.5 / bpm seconds a tick, a row lasts 6 * 2.5 / 100 = 0.15 s, the
    // longest of the five.
    TuneRecipe c;
    c.title = "vendrix type c";
    c.speed = 6;
    c.bpm = 100;
    c.tonic = 4;  // E dorian
    c.scale = kDorian;
    c.patterns = {{0, 3, 0, 3}, {0, 3, 0, 3}, {6, 5, 3, 4}, {0, 6, 3, 4}};
    c.order = {0, 1, 2, 3, 1, 2};
    c.lead = LeadSound::Saw;
    c.drums = DrumStyle::Drive;
    c.density = 0.45;
    c.seed = 4004;
    t.push_back({"typec.dat", c});

    // The same sum gives 4 * 2.5 / 150, about 0.067 s a row, the shortest.
    TuneRecipe r;
    r.title = "vendrix rocket";
    r.speed = 4;
    r.bpm = 150;
    r.tonic = 0;  // C major
    r.scale = kMajor;
    r.patterns = {{0, 0, 3, 4}, {0, 0, 3, 4}, {5, 3, 4, 4}, {0, 3, 4, 0}, {3, 4, 5, 4}};
    r.order = {0, 1, 2, 3, 1, 2, 4, 3, 1, 2, 4};
    r.lead = LeadSound::Pulse;
    r.drums = DrumStyle::Drive;
    r.density = 0.8;
    r.seed = 5005;
    t.push_back({"rocket.dat", r});
    return t;
}

}  // namespace

// The list returned by Tunes() lives until the loop ends, so the references into it stay valid.
// The slash is added here.
void MakeTunes(const std::string& musicDir) {
    for (const auto& [file, recipe] : Tunes()) WriteMod(musicDir + "/" + file, ComposeTune(recipe));
}

}  // namespace vx::assetgen
