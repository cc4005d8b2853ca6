/*
 * Composes a tune as a tracker module from a recipe. ComposeTune draws a rhythm for each pattern
 * first, then has Composer fill the patterns channel by channel, with Degree turning scale steps
 * into notes. Rhythm and Melody share one random generator, so the order of their calls is part of
 * the tune: an added or dropped draw changes what follows. The melody's degree is also carried
 * from pattern to pattern.
 */
#include "music_composer.h"

#include <algorithm>
#include <stdexcept>

#include "music_instruments.h"
#include "rng.h"

namespace vx::assetgen {

namespace {

constexpr int kRowsPerBar = 16;
constexpr int kEffectArpeggio = 0x0, kEffectVolumeSlide = 0xA, kEffectVolume = 0xC, kEffectTempo = 0xF;

// The values are column indexes into a pattern row.
enum Channel { kMelody, kBassLine, kChords, kDrums };

// Holds the recipe by reference, so the recipe must outlive it.
struct Composer {
    const TuneRecipe& recipe;
    Prng rng;

    // The note index of scale degree d (may exceed 6) above `base`.
    int Degree(int d, int base) const {
        // Rounds down for negative degrees too, which keeps step in 0..6: d = -1 gives octave -1
        // and step 6. Going up, d = 9 is octave 1, step 2, so with base 12, tonic 0 and the major
        // scale the note is 12 + 12 + 4 = 28.
        int octave = d >= 0 ? d / 7 : (d - 6) / 7;
        int step = d - octave * 7;
        return base + recipe.tonic + 12 * octave + recipe.scale[static_cast<size_t>(step)];
    }

    // Replaces the whole cell, so a later Put on the same cell wipes the earlier note and effect.
    static void Put(ModPattern& p, int row, int ch, int note, int sample, int effect = 0, int param = 0) {
        ModCell& c = p[static_cast<size_t>(row)][static_cast<size_t>(ch)];
        c.note = std::clamp(note, 0, kModNotes - 1);
        c.sample = sample;
        c.effect = effect;
        c.param = param;
    }

    // A one-bar rhythm: which of the sixteen rows start a melody note.
    std::vector<int> Rhythm() {
        std::vector<int> onsets;
        for (int r = 0; r < kRowsPerBar; ++r) {
            // With density 0.5 the chances are 0.9 on every fourth row, 0.5 on the other even rows
            // and 0.225 on odd ones.
            double chance = r % 4 == 0 ? 0.9 : r % 2 == 0 ? recipe.density : recipe.density * 0.45;
            if (rng.Unit() < chance) onsets.push_back(r);
        }
        // Row 0 is forced in, so a motif is never empty and every bar opens with a melody note.
        if (onsets.empty() || onsets.front() != 0) onsets.insert(onsets.begin(), 0);
        return onsets;
    }

    // A phrase of four bars over the chords: steps through the scale and
    // lands on chord tones on the strong rows.
    void Melody(ModPattern& p, const std::vector<int>& chords, const std::vector<int>& motif, int& degree) {
        for (int bar = 0; bar < 4; ++bar) {
            int root = chords[static_cast<size_t>(bar)];
            for (size_t k = 0; k < motif.size(); ++k) {
                int row = bar * kRowsPerBar + motif[k];
                bool strong = motif[k] % 4 == 0;
                int move = rng.Below(5) - 2;
                degree += move;
                if (strong) {
                    // Nearest chord tone (root, third or fifth in any octave).
                    int best = degree, bestDist = 99;
                    // Chord tones lie at most three degrees apart, so this window holds at least
                    // one. The scan runs upwards and replaces only on a smaller distance, so a tie
                    // goes to the lower tone: degree 8 over root 0 becomes 7, not 9.
                    for (int d = degree - 3; d <= degree + 3; ++d) {
                        // The second modulo keeps rel in 0..6 when d lies below the root.
                        int rel = ((d - root) % 7 + 7) % 7;
                        if ((rel == 0 || rel == 2 || rel == 4) && std::abs(d - degree) < bestDist) {
                            best = d;
                            bestDist = std::abs(d - degree);
                        }
                    }
                    degree = best;
                }
                // Limits the melody to two octaves. With tonic 0 in the major scale, degree 13 is
                // note 35, the highest a module can hold.
                degree = std::clamp(degree, 0, 13);
                // The division keeps the current octave: degree 9 over root 3 ends on 10.
                if (bar == 3 && k + 1 == motif.size()) degree = root + 7 * (degree / 7);  // close the phrase
                Put(p, row, kMelody, Degree(degree, 12), kLead, kEffectVolume, strong ? 48 : 38);
                int next = k + 1 < motif.size() ? motif[k + 1] : kRowsPerBar;
                // The fade starts two rows after the onset: with onsets at 0 and 6 it covers rows
                // 2 to 5. The low digit of the parameter slides the volume down.
                for (int r = motif[k] + 2; r < next; ++r) {
                    ModCell& c = p[static_cast<size_t>(bar * kRowsPerBar + r)][kMelody];
                    c.effect = kEffectVolumeSlide;
                    c.param = 0x02;
                }
            }
        }
    }

    // Plays the chord's root, its fifth on rows 8 and 12, and the root an octave up on rows 2, 6,
    // 10 and 14. Halftime keeps only rows 0, 6 and 8.
    void Bass(ModPattern& p, const std::vector<int>& chords) {
        for (int bar = 0; bar < 4; ++bar) {
            int root = Degree(chords[static_cast<size_t>(bar)], 0);
            int fifth = Degree(chords[static_cast<size_t>(bar)] + 4, 0);
            for (int r = 0; r < kRowsPerBar; r += 2) {
                bool play = recipe.drums == DrumStyle::Halftime ? r % 8 == 0 || r == 6 : true;
                if (!play) continue;
                int note = r == 8 || r == 12 ? fifth : (r % 4 == 2 ? root + 12 : root);
                Put(p, bar * kRowsPerBar + r, kBassLine, note, kBass, kEffectVolume, r % 4 == 0 ? 56 : 40);
            }
        }
    }

    // A triad per bar in one channel: the tracker's arpeggio effect cycles
    // root, third and fifth on every tick.
    void Chords(ModPattern& p, const std::vector<int>& chords) {
        for (int bar = 0; bar < 4; ++bar) {
            int d = chords[static_cast<size_t>(bar)];
            int root = Degree(d, 12);
            // Both intervals are semitones above the root and come from the scale, so the key
            // decides between major and minor: in the major scale degree 0 gives 4 and 7 (0x47),
            // degree 1 gives 3 and 7 (0x37). Each must fit in four bits.
            int third = Degree(d + 2, 12) - root, fifth = Degree(d + 4, 12) - root;
            int arp = (third << 4) | fifth;
            Put(p, bar * kRowsPerBar, kChords, root, kChord, kEffectVolume, 30);
            // A cell holds one effect and row 0 sets the volume, so the arpeggio begins on row 1.
            // It is repeated because it lasts only for its own row; note and sample stay unset so
            // that the chord rings on.
            for (int r = 1; r < kRowsPerBar; ++r) {
                ModCell& c = p[static_cast<size_t>(bar * kRowsPerBar + r)][kChords];
                c.effect = kEffectArpeggio;
                c.param = arp;
            }
            if (recipe.drums == DrumStyle::Drive) Put(p, bar * kRowsPerBar + 8, kChords, root, kChord, kEffectArpeggio, arp);
        }
    }

    void Drums(ModPattern& p, bool fill) {
        const int mid = 12;  // drums are sampled for the middle C
        for (int row = 0; row < kModRows; ++row) {
            int r = row % kRowsPerBar;
            bool lastBar = row >= 3 * kRowsPerBar;
            switch (recipe.drums) {
                case DrumStyle::Straight:
                    if (r == 0 || r == 8 || r == 10) Put(p, row, kDrums, mid, kKick);
                    else if (r == 4 || r == 12) Put(p, row, kDrums, mid, kSnare);
                    else if (r % 2 == 0) Put(p, row, kDrums, mid + 12, kHat);
                    break;
                case DrumStyle::Halftime:
                    if (r == 0) Put(p, row, kDrums, mid, kKick);
                    else if (r == 8) Put(p, row, kDrums, mid, kSnare);
                    else if (r % 4 == 2) Put(p, row, kDrums, mid + 12, kHat, kEffectVolume, 24);
                    break;
                case DrumStyle::Drive:
                    if (r % 4 == 0) Put(p, row, kDrums, mid, kKick);
                    else if (r % 4 == 2) Put(p, row, kDrums, mid, r == 6 || r == 14 ? kSnare : kHat);
                    else Put(p, row, kDrums, mid + 12, kHat, kEffectVolume, 20);
                    break;
                // The order of the tests matters: row 12 is a multiple of 3 but takes the snare,
                // which leaves the hats on 3, 6, 9 and 15.
                case DrumStyle::Shuffle:
                    if (r == 0 || r == 7) Put(p, row, kDrums, mid, kKick);
                    else if (r == 4 || r == 12) Put(p, row, kDrums, mid, kSnare);
                    else if (r % 3 == 0) Put(p, row, kDrums, mid + 12, kHat);
                    break;
            }
            // Comes after the style's hits so that it replaces them on the last four rows, rising
            // a semitone a row.
            if (fill && lastBar && r >= 12) Put(p, row, kDrums, mid + (r - 12), kSnare);
        }
    }
};

}  // namespace

ModSong ComposeTune(const TuneRecipe& recipe) {
    if (recipe.scale.size() != 7 || recipe.patterns.empty() || recipe.order.empty())
        throw std::runtime_error("tune " + recipe.title + " is incomplete");
    ModSong song;
    song.title = recipe.title;
    song.samples = TuneInstruments(recipe.lead);
    Composer c{recipe, Prng(recipe.seed)};
    // Patterns that share a chord progression share a motif, so the tune
    // has themes that come back instead of wandering.
    std::vector<std::vector<int>> motifs;
    // One rhythm is drawn per pattern, even where it goes unused, before any melody takes its
    // draws.
    for (size_t i = 0; i < recipe.patterns.size(); ++i) motifs.push_back(c.Rhythm());
    int degree = 7;
    for (size_t i = 0; i < recipe.patterns.size(); ++i) {
        const std::vector<int>& chords = recipe.patterns[i];
        if (chords.size() != 4) throw std::runtime_error("tune " + recipe.title + ": a pattern needs four chords");
        ModPattern p{};
        if (i == 0) {
            ModCell& tempo = p[0][kDrums];
            tempo.effect = kEffectTempo;
            tempo.param = recipe.speed;
            ModCell& bpm = p[1][kDrums];
            bpm.effect = kEffectTempo;
            bpm.param = recipe.bpm;
        }
        c.Bass(p, chords);
        c.Chords(p, chords);
        c.Drums(p, i % 2 == 1);
        // Patterns 0, 2, 4 and so on take motif 0; an odd pattern takes its own.
        c.Melody(p, chords, motifs[i % 2 == 0 ? 0 : i], degree);
        // The tempo commands share the drum channel; keep them over any drum hit.
        if (i == 0) {
            // Only effect and parameter change, so a drum hit here keeps its note and sample.
            // Trackers read a value below 32 as ticks a row and a higher one as beats a minute,
            // hence two cells.
            p[0][kDrums].effect = kEffectTempo;
            p[0][kDrums].param = recipe.speed;
            p[1][kDrums].effect = kEffectTempo;
            p[1][kDrums].param = recipe.bpm;
        }
        song.patterns.push_back(p);
    }
    // Copied as given; EncodeMod later refuses an order whose highest entry does not match the
    // pattern count.
    song.order = recipe.order;
    return song;
}

}  // namespace vx::assetgen
