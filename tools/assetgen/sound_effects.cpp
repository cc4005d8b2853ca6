// The twenty effects, each built from a few voices to suit its moment.
#include <cmath>
#include <functional>
#include <string>

#include "generators.h"
#include "synth.h"
#include "wav_writer.h"

namespace vx::assetgen {

namespace {

using Builder = std::function<void(Synth&)>;

struct Effect {
    const char* file;
    double seconds;
    double peak;
    Builder build;
};

Voice V(Wave w, double from, double to, double start, double dur, double vol, double decay = 1.0) {
    Voice v;
    v.wave = w;
    v.startHz = from;
    v.endHz = to;
    v.start = start;
    v.duration = dur;
    v.volume = vol;
    v.decayPower = decay;
    return v;
}

Voice Noise(double start, double dur, double vol, double lowpass, double decay = 1.0) {
    Voice v = V(Wave::Noise, 1, 1, start, dur, vol, decay);
    v.lowpass = lowpass;
    return v;
}

// A major arpeggio from `root`, `step` seconds a note.
void Arpeggio(Synth& s, Wave w, double root, const std::vector<int>& semis, double step, double noteLen, double vol) {
    for (size_t i = 0; i < semis.size(); ++i) {
        double hz = root * std::pow(2.0, semis[i] / 12.0);
        s.Add(V(w, hz, hz, step * static_cast<double>(i), noteLen, vol, 1.5));
    }
}

const std::vector<Effect>& Effects() {
    static const std::vector<Effect> kEffects = {
        // A soft thud: a falling sine and a muffled knock.
        {"down.wav", 0.16, 0.8, [](Synth& s) {
             s.Add(V(Wave::Sine, 160, 55, 0, 0.15, 0.9, 2));
             s.Add(Noise(0, 0.05, 0.4, 0.08, 2), 3);
         }},
        // A long falling tone, the music slowing down.
        {"gameover.wav", 1.6, 0.8, [](Synth& s) {
             s.Add(V(Wave::Square, 440, 55, 0, 1.6, 0.35, 0.7));
             s.Add(V(Wave::Triangle, 330, 41, 0.05, 1.5, 0.4, 0.7));
         }},
        // The crash of lines landing.
        {"hit.wav", 0.35, 0.85, [](Synth& s) {
             s.Add(Noise(0, 0.35, 0.8, 0.25, 3), 5);
             s.Add(V(Wave::Sine, 120, 40, 0, 0.25, 0.8, 2));
         }},
        // A bright rising chime.
        {"levelup.wav", 0.9, 0.8, [](Synth& s) {
             Arpeggio(s, Wave::Triangle, 523.25, {0, 4, 7, 12, 16, 19, 24}, 0.07, 0.45, 0.4);
             Arpeggio(s, Wave::Sine, 1046.5, {0, 4, 7, 12}, 0.12, 0.4, 0.2);
         }},
        // A swish for an ordinary line.
        {"line.wav", 0.4, 0.75, [](Synth& s) {
             Voice v = V(Wave::Saw, 300, 1200, 0, 0.35, 0.35, 1.2);
             s.Add(v);
             s.Add(Noise(0, 0.4, 0.35, 0.5, 1.5), 7);
         }},
        {"menu1.wav", 0.08, 0.6, [](Synth& s) { s.Add(V(Wave::Square, 880, 880, 0, 0.07, 0.5, 2)); }},
        {"menu2.wav", 0.1, 0.6, [](Synth& s) {
             s.Add(V(Wave::Square, 660, 660, 0, 0.045, 0.5, 1));
             s.Add(V(Wave::Square, 990, 990, 0.045, 0.05, 0.5, 2));
         }},
        // Two falling notes: everything holds.
        {"pause.wav", 0.45, 0.7, [](Synth& s) {
             s.Add(V(Wave::Triangle, 784, 784, 0, 0.2, 0.6, 1.5));
             s.Add(V(Wave::Triangle, 523, 523, 0.2, 0.25, 0.6, 1.5));
         }},
        // The biggest clear: a fanfare over a rumble.
        {"qm.wav", 1.4, 0.85, [](Synth& s) {
             Arpeggio(s, Wave::Square, 261.6, {0, 7, 12, 16, 19, 24, 28, 31}, 0.09, 0.7, 0.25);
             s.Add(Noise(0, 1.2, 0.3, 0.15, 1.5), 11);
             s.Add(V(Wave::Saw, 65, 65, 0, 1.4, 0.3, 1));
         }},
        {"vendrix.wav", 1.2, 0.85, [](Synth& s) {
             Arpeggio(s, Wave::Square, 293.7, {0, 4, 7, 12, 16, 19, 24}, 0.08, 0.6, 0.28);
             s.Add(Noise(0, 0.8, 0.25, 0.2, 2), 13);
         }},
        // A rising whoosh into a chord.
        {"start.wav", 0.9, 0.8, [](Synth& s) {
             s.Add(Noise(0, 0.5, 0.4, 0.3, 0.5), 17);
             s.Add(V(Wave::Saw, 110, 440, 0, 0.5, 0.3, 0.5));
             for (int semi : {0, 4, 7}) s.Add(V(Wave::Triangle, 440 * std::pow(2.0, semi / 12.0), 440 * std::pow(2.0, semi / 12.0), 0.45, 0.45, 0.3, 1.2));
         }},
        {"fourer.wav", 0.9, 0.85, [](Synth& s) {
             Arpeggio(s, Wave::Square, 392, {0, 4, 7, 12}, 0.1, 0.5, 0.32);
             s.Add(Noise(0, 0.5, 0.25, 0.3, 2), 19);
         }},
        {"turnleft.wav", 0.06, 0.5, [](Synth& s) { s.Add(V(Wave::Triangle, 900, 600, 0, 0.06, 0.6, 2)); }},
        {"turnright.wav", 0.06, 0.5, [](Synth& s) { s.Add(V(Wave::Triangle, 600, 900, 0, 0.06, 0.6, 2)); }},
        // A sour buzz for a wrong line.
        {"wrong.wav", 0.3, 0.7, [](Synth& s) {
             s.Add(V(Wave::Saw, 110, 100, 0, 0.3, 0.5, 1));
             s.Add(V(Wave::Saw, 116.5, 104, 0, 0.3, 0.5, 1));
         }},
        // An alarm: garbage is coming.
        {"multi.wav", 0.6, 0.75, [](Synth& s) {
             for (int i = 0; i < 3; ++i) s.Add(V(Wave::Square, 1200, 700, 0.2 * i, 0.18, 0.45, 1));
         }},
        // Mode B completed: a victory phrase.
        {"bmode.wav", 1.5, 0.8, [](Synth& s) {
             Arpeggio(s, Wave::Square, 392, {0, 0, 0, 4, 7, 4, 7, 12}, 0.15, 0.3, 0.3);
             s.Add(V(Wave::Triangle, 98, 98, 0, 1.5, 0.4, 0.8));
         }},
        // The last word of a lost game: a deep descending sigh.
        {"gameover2.wav", 1.2, 0.8, [](Synth& s) {
             Arpeggio(s, Wave::Triangle, 392, {0, -1, -2, -3}, 0.25, 0.4, 0.5);
             s.Add(V(Wave::Sine, 98, 49, 0, 1.2, 0.4, 1));
         }},
        // "Ouh": a voice-like vowel sliding down.
        {"ouh.wav", 0.9, 0.8, [](Synth& s) {
             Voice v = V(Wave::Triangle, 320, 180, 0, 0.9, 0.6, 0.8);
             v.attack = 0.05;
             v.vibratoHz = 6;
             v.vibratoDepth = 0.03;
             s.Add(v);
             Voice f = V(Wave::Sine, 640, 360, 0, 0.9, 0.25, 0.8);
             f.attack = 0.05;
             s.Add(f);
         }},
        // The rocket engine: a low roar that loops well every 36 ticks.
        {"duese.wav", 0.8, 0.85, [](Synth& s) {
             Voice roar = Noise(0, 0.8, 0.8, 0.06, 0.3);
             roar.attack = 0.05;
             s.Add(roar, 23);
             Voice rumble = V(Wave::Saw, 48, 44, 0, 0.8, 0.3, 0.3);
             rumble.attack = 0.05;
             s.Add(rumble);
         }},
    };
    return kEffects;
}

}  // namespace

void MakeSoundEffects(const std::string& soundDir) {
    for (const Effect& e : Effects()) {
        Synth s(e.seconds, kSampleRate);
        e.build(s);
        s.Normalise(e.peak);
        s.SoftEdges(0.003);
        WriteWav(soundDir + "/" + e.file, s.Samples());
    }
}

}  // namespace vx::assetgen
