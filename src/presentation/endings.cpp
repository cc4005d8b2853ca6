#include "presentation/endings.h"

#include <algorithm>

#include "core/latches.h"
#include "core/service_access.h"
#include "core/state.h"
#include "presentation/draw_util.h"

namespace vx {

namespace {

constexpr uint8_t kWaiting = 98;
constexpr uint8_t kFadeOut = kLeavingStep;

void Play(State& st, Services& svc, sfx::Slot slot, int volume = -1) {
    AudioOf(svc).SamplePlayEx(st.sound.SoundEffects[slot], -1, volume);
}

// After an ending: the name entry for a score that makes the table, else the options screen.
void LeaveEnding(State& st, Services& svc, GameHooks& hooks) {
    // A mode above 2 is judged by table 0. A score equal to entry 5 still goes to the name entry.
    const int mode = st.game.Mode <= 2 ? st.game.Mode : 0;
    if (st.frame.BattleActive || st.game.Score < st.hi.HiScores[mode][5]) {
        st.menu.OptionsActive = 1;
        st.frame.ScreenStep = 0;
        st.frame.ScreenState = screen::None;
        hooks.Initoptions();
    } else {
        st.frame.ScreenStep = 255;
        AudioOf(svc).MusicPlayEx(st.sound.TitleMusic);
        // The launch's fade-out has turned the first volume down, so it must be restored for the
        // title music.
        AudioOf(svc).SetGlobalVolumes(100, 100);
        st.frame.ScreenState = screen::Hiscore;
    }
}

void FadeIn(State& st, uint8_t next) {
    // From level 0, 51 ticks reach 255 and the 52nd enters the next step.
    if (st.frame.FadeLevel < 255) st.frame.FadeLevel += 5;
    else st.frame.ScreenStep = next;
}

// 425 is the tall rocket's extra height, 595 less 170. At the end of the rise the tall one is at
// 563 - 1226 = -663 and the short one at 563 - 801 = -238, so both have their lower edge at -68,
// off the screen.
int RiseOffset(const State& st) { return st.game.Mode == 0 ? 425 : 0; }

void RocketCountdown(State& st, Services& svc) {
    GameState& g = st.game;
    EndingState& e = st.ending;
    // A count lasts 51 ticks: 50 to raise PhaseStep and one to lower the countdown, so ten counts
    // take 510.
    if (g.PhaseStep < 50) {
        ++g.PhaseStep;
    } else {
        --e.LaunchCountdown;
        g.PhaseStep = 0;
        Play(st, svc, e.LaunchCountdown > 0 ? sfx::Menu2 : sfx::Menu1);
    }
    if (e.LaunchCountdown < 1) {
        st.frame.ScreenStep = 3;
        g.PhaseStep = 0;
        e.LaunchCounter = 0;
        Play(st, svc, sfx::Duese, 80);
    }
}

void RocketLiftOff(State& st, Services& svc) {
    GameState& g = st.game;
    EndingState& e = st.ending;
    const int offset = RiseOffset(st);
    if (g.PhaseStep < 35) {
        ++g.PhaseStep;
    } else {
        g.PhaseStep = 0;
        // The engine fades away once the rocket is well out of sight.
        int volume = e.LaunchCounter < offset + 400 ? 80 : 80 - (e.LaunchCounter - offset) / 10;
        // The sound is started again every 36 ticks. With offset 425, a counter of 824 still gives
        // 80, 825 gives 80 - 400 / 10 = 40, and 1225, the last value possible here, gives 0.
        Play(st, svc, sfx::Duese, volume);
    }
    // The rocket climbs on even ticks only until the counter reaches 170, then on every tick,
    // which makes the start look heavy.
    if (e.LaunchCounter < 170 && st.frame.TickCount % 2 == 0) ++e.LaunchCounter;
    if (e.LaunchCounter > 169) ++e.LaunchCounter;
    if (e.LaunchCounter > offset + 800) {
        st.frame.ScreenStep = 4;
        g.PhaseStep = 0;
        e.LaunchCounter = 0;
    }
}

void RocketLetters(State& st, Services& svc) {
    GameState& g = st.game;
    // A letter appears every 14 ticks, so all 15 take 210.
    if (g.PhaseStep < 13) {
        ++g.PhaseStep;
    } else {
        g.PhaseStep = 0;
        ++st.ending.LaunchCounter;
        Play(st, svc, sfx::Menu1);
    }
    if (st.ending.LaunchCounter == 15) {
        g.PhaseStep = 0;
        st.frame.ScreenStep = 5;
    }
}

// The pad's deck is the top row of the pad picture; the rocket stands on it.
constexpr int kPadX = 361, kPadTop = 519;

// The lowest row of a picture that shows anything: where the rocket's
// nozzle ends, whatever the picture's own size.
int LowestInkRow(const Picture& p) {
    for (int y = std::min(p.PatternHeight, p.Height) - 1; y >= 0; --y)
        for (int x = 0; x < std::min(p.PatternWidth, p.Width); ++x)
            if ((p.Pixels[static_cast<size_t>(y) * p.Width + x] >> 24) != 0) return y;
    return 0;
}

// How far the rocket has risen above the pad: slowly off the pad, then
// faster and faster, clearing the top of the screen (a rise of 560) just
// as the lift-off ends, whichever rocket it is.
int RocketRise(int counter, int offset) {
    const double end = offset + 800, slow = 0.25;
    const double curve = (560 - slow * end) / (end * end);
    return static_cast<int>(slow * counter + curve * counter * counter);
}

// "CONGRATULATIONS" in its three colours, letter by letter: each part
// starts where the one before ends, and the whole word is centred.
void Congratulations(const SizedFont& f, int shown, Surface& s) {
    static const char* const kParts[3] = {"CONGR", "ATULA", "TIONS"};
    static const Colour kColours[3] = {Rgb(225, 0, 0), Rgb(225, 225, 0), Rgb(0, 225, 0)};
    int x = 400 - f.TextWidth("CONGRATULATIONS") / 2;
    for (int i = 0; i < 3; ++i) {
        const int n = std::clamp(shown - 5 * i, 0, 5);
        if (n > 0) f.DrawText(s, std::string(kParts[i]).substr(0, n), x, 175, kColours[i]);
        x += f.TextWidth(kParts[i]);
    }
}

// The fade shared by both endings: black before the fade-in ends, then the fade-out.
void EndingFade(const State& st, Surface& s) {
    // Read as signed, the starting step 255 is -1 and falls under the fade-in, so the first
    // picture is darkened too.
    const int step = draw::Signed(st.frame.ScreenStep);
    const int fade = st.frame.FadeLevel;
    if (step < 2) {
        if (fade < 0) draw::Fade(s, Grey(0));
        else if (fade < 255) draw::Fade(s, Grey(fade));
    } else if (step == kFadeOut && fade < 255) {
        draw::Fade(s, Grey(fade));
    }
}

}  // namespace

void RocketlaunchTick(State& st, Services& svc, GameHooks& hooks) {
    FrameState& fr = st.frame;
    GameState& g = st.game;
    // One step a tick: a step entered now starts counting on the next tick.
    if (fr.ScreenStep == 255) {
        AudioOf(svc).MusicPlayEx(st.sound.RocketMusic);
        fr.ScreenStep = 0;
        st.ending.LaunchCountdown = 10;
    } else if (fr.ScreenStep == 0) {
        FadeIn(st, 2);
        // Without this reset a leftover PhaseStep would shorten the first count.
        if (fr.ScreenStep == 2) g.PhaseStep = 0;
    } else if (fr.ScreenStep == 2) {
        RocketCountdown(st, svc);
    } else if (fr.ScreenStep == 3) {
        RocketLiftOff(st, svc);
    } else if (fr.ScreenStep == 4) {
        RocketLetters(st, svc);
    } else if (fr.ScreenStep == 5) {
        if (g.PhaseStep < 50) {
            ++g.PhaseStep;
        } else {
            fr.ScreenStep = kWaiting;
            Play(st, svc, sfx::Menu2);
        }
    }
    // Checked before the fade-out step, so a held key keeps the picture bright.
    if (draw::Signed(fr.ScreenStep) > 1 && AnyInputDown(st.input.Snap)) {
        fr.ScreenStep = kFadeOut;
        fr.FadeLevel = 255;
    }
    if (fr.ScreenStep == kFadeOut) {
        // The sound follows the picture only over the last part of the fade, from level 100 down.
        if (fr.FadeLevel < 101) AudioOf(svc).SetGlobalVolumes(fr.FadeLevel, 100);
        if (fr.FadeLevel > 0) fr.FadeLevel -= 5;
        if (fr.FadeLevel <= 0) {
            AudioOf(svc).ChannelStop(st.sound.RocketMusic);
            LeaveEnding(st, svc, hooks);
        }
    }
}

void ModebendTick(State& st, Services& svc, GameHooks& hooks) {
    FrameState& fr = st.frame;
    if (fr.ScreenStep == 255) {
        fr.ScreenStep = 0;
    } else if (fr.ScreenStep == 0) {
        FadeIn(st, 2);
    } else if (fr.ScreenStep == 2 && st.game.High < 5) {
        // Heights below 5 have no animation and wait for input at once.
        fr.ScreenStep = kWaiting;
    } else if (fr.ScreenStep >= 2 && fr.ScreenStep <= 96) {
        // The steps from 2 to 97 are a plain delay of 95 ticks; DrawModeBEnding changes its
        // picture at 97.
        ++fr.ScreenStep;
    } else if (fr.ScreenStep == 97) {
        fr.ScreenStep = kWaiting;
        Play(st, svc, sfx::Ouh);
    }
    // Input counts only while waiting, so the animation can't be cut short and a held key doesn't
    // restart the fade.
    if (fr.ScreenStep == kWaiting && AnyInputDown(st.input.Snap)) {
        fr.ScreenStep = kFadeOut;
        fr.FadeLevel = 255;
    }
    if (fr.ScreenStep == kFadeOut) {
        if (fr.FadeLevel > 0) fr.FadeLevel -= 5;
        if (fr.FadeLevel <= 0) LeaveEnding(st, svc, hooks);
    }
}

void DrawRocketLaunch(const State& st, const Assets& a, Surface& s) {
    const int step = draw::Signed(st.frame.ScreenStep);
    const int counter = st.ending.LaunchCounter;
    const bool modeC = st.game.Mode == 2;
    s.BeginFrame();
    s.ClearFrameUnder(a.RocketPlaceImage, 1, 1);
    s.DrawPattern(a.RocketPartImage, kPadX, kPadTop, 0, kCopy);
    // The rocket stands on the pad through the fade-in and the countdown
    // and rises from it at lift-off; once it is up and away the sky is empty.
    if (step <= 3) {
        const Picture& rocket = modeC ? a.SmallRocketImage : a.BigRocketImage;
        const int base = LowestInkRow(rocket);
        const int risen = step == 3 ? RocketRise(counter, RiseOffset(st)) : 0;
        const int top = kPadTop - 1 - base - risen;
        s.DrawPattern(rocket, 377, top, 0, kBlend);
        if (step == 3) {
            const int flame = 1 + ((st.frame.TickCount % 3) + 3) % 3;
            // The flame hangs from the nozzle; while the rocket is just off
            // the pad, its blast also fans out flat over the deck.
            const Picture& fire = a.FlameImages[flame];
            s.DrawPattern(fire, 385, top + base - 2, 0, kAdd);
            if (risen < 30 && !fire.Empty())
                s.DrawRegion(fire, 0, 0, fire.PatternWidth, fire.PatternHeight, 402 - 48 + risen, kPadTop - 3,
                             96 - 2 * risen, 12, Grey(255), kAdd);
        }
    }
    if (step > 3) Congratulations(a.optionsFont.At(270), counter, s);
    if (step > 5) {
        const SizedFont line = a.optionsFont.At(210);
        const std::string sorry = "SORRY-FOR-THAT-BAD-PIC";
        line.DrawText(s, sorry, 400 - line.TextWidth(sorry) / 2, 225, Grey(190));
    }
    std::string count = std::to_string(st.ending.LaunchCountdown);
    if (count.size() < 2) count.insert(0, "0");
    const SizedFont digits = a.rocketfont.At(500);
    digits.DrawText(s, count.substr(0, 1), 627, 414, Rgb(170, 0, 0));
    digits.DrawText(s, count.substr(1, 1), 679, 414, Rgb(170, 0, 0));
    EndingFade(st, s);
    s.EndFrame();
}

void DrawModeBEnding(const State& st, const Assets& a, Surface& s) {
    const int high = st.game.High;
    s.BeginFrame();
    s.ClearFrame();
    s.DrawPattern(high == 5 ? a.CongratsImage : a.SezImage, 1, 1, 0, kAdd);
    static const char* const kLines[5] = {"SKWEEKIN-RAT-IS-NO-GOOD-TOOTHBRUSH", "BADMIX:WODKA-SAUSAGEWATER",
                                          "BETTER-PAUSE-EVERY-5-HOURS", "BIGGER-IS-BETTER", "NOPAIN-NOGAIN"};
    if (high >= 0 && high <= 4) {
        const SizedFont f = a.optionsFont.At(220);
        f.DrawText(s, kLines[high], 400 - f.TextWidth(kLines[high]) / 2, 123, Rgb(153, 92, 32));
    }
    if (high == 5)
        s.DrawPattern(draw::Signed(st.frame.ScreenStep) > 96 ? a.TopPictures[2] : a.TopPictures[1], 155, 158, 0, kAdd);
    else if (high >= 0 && high <= 4)
        s.DrawPattern(a.HeightPictures[high], 201, 237, 0, kAdd);
    EndingFade(st, s);
    s.EndFrame();
}

}  // namespace vx
