#include "frontend/options.h"

#include <algorithm>
#include <utility>

#include "core/game.h"
#include "core/latches.h"
#include "core/option_areas.h"
#include "core/state.h"
#include "frontend/keyfiles.h"
#include "frontend/sound.h"

namespace vx {

namespace {

constexpr int kOptionsFadeStep = 5;
constexpr int kQuitStep = kLeavingStep;
constexpr int kPulseTop = 107;

bool Testable(const State& st, ItemSide side) {
    switch (side) {
    case ItemSide::Host: return st.frame.IsHost != 0;
    case ItemSide::OnePlayer: return st.frame.BattleActive == 0;
    default: return true;
    }
}

// The fade-outs of this screen take the music down with them.
void FadeOutStep(State& st, Services& svc) {
    st.frame.FadeLevel -= kOptionsFadeStep;
    MusicFollowsFade(st, svc);
}

// Starts the game once the screen is black; the joiner of a battle waits for
// the host's piece sequence first.
void FinishStartFade(State& st, Services& svc, GameHooks& hooks) {
    if (st.frame.FadeLevel > 0) FadeOutStep(st, svc);
    if (st.frame.FadeLevel > 0) return;
    if (!st.frame.IsHost && !st.battle.MultistonesReceived) return;
    st.frame.ScreenState = screen::None;
    AudioOf(svc).ChannelStop(st.sound.TitleMusic);
    if (!Initgame(st, svc, hooks)) {
        // The game could not be set up (its graphics set failed): back to a
        // working menu with its tune rather than a black, dead screen.
        st.frame.ScreenState = screen::Options;
        st.menu.OptionsActive = 1;
        ApplyTitleTuneRule(st, svc);
    }
}

struct Stepper {
    int32_t* value;
    int32_t top;
};

// level, high, music, gfxset: button 0 steps up and wraps from the top,
// button 1 steps down and stops at 0. A wrap is the whole of the click.
void StepValue(State& st, Services& svc, Stepper s, bool b0, bool b1) {
    PlayEffect(st, svc, sfx::Menu1);  // even when the value cannot move
    if (b0 && *s.value >= s.top) {
        *s.value = 0;
        return;
    }
    if (b0 && *s.value < s.top) ++*s.value;
    if (b1 && *s.value > 0) --*s.value;
}

// The screen shows "PRESS-KEY" from now on, and the ticks stand still until
// an input arrives (AwaitedInput).
void CaptureBinding(State& st, Services& svc, int index) {
    PlayEffect(st, svc, sfx::Menu2);
    st.input.AwaitedBinding = static_cast<int8_t>(index);
}

// One tick of the wait: the first snapshot with something to bind ends it.
void AwaitedInput(State& st, Services& svc) {
    const uint16_t code = BindableInput(st.input);
    if (!code) return;
    st.input.Keys.at(st.input.AwaitedBinding) = code;
    st.input.AwaitedBinding = -1;
    std::string msg = WriteKeysCfg(st.input, SaveFolder(st.frame));
    // The new binding holds for this run even when it could not be saved.
    if (!msg.empty()) UiOf(svc).ShowMessage(msg);
}

bool Latch(MenuState& menu) {
    if (menu.ClickLatch) return false;
    menu.ClickLatch = 1;
    return true;
}

void HandleClick(State& st, Services& svc, GameHooks& hooks, bool b0, bool b1) {
    MenuState& menu = st.menu;
    GameState& g = st.game;
    const Item hovered = menu.HoveredItem;
    const bool battle = st.frame.BattleActive != 0;

    if (hovered == item::Start) {
        if (battle && Latch(menu))
            st.battle.ReadyState = st.battle.ReadyState == Ready::Waiting ? Ready::None : Ready::Waiting;
        g.Level = battle ? 0 : g.StartLevel;
        if (!battle) {
            menu.OptionsActive = 0;
            st.frame.FadeLevel = 255;
            PlayEffect(st, svc, sfx::Start);
        }
        return;
    }
    if (hovered == item::Fading || hovered == item::Borderline) {
        if (!Latch(menu)) return;
        uint8_t& flag = hovered == item::Fading ? g.Fading : g.Borderline;
        flag = !flag;
        PlayEffect(st, svc, sfx::Menu2);
        return;
    }
    const Item modes[] = {item::Modea, item::Modeb, item::Modec};
    for (int m = 0; m < 3; ++m) {
        if (hovered != modes[m]) continue;
        if (!Latch(menu)) return;
        g.Mode = static_cast<uint8_t>(m);
        PlayEffect(st, svc, sfx::Menu2);
        hooks.Raise({MatchEvent::ModeChosen, m});
        return;
    }
    const std::pair<Item, Stepper> steppers[] = {
        {item::Level, {&g.StartLevel, 9}},
        {item::High, {&g.High, 5}},
        {item::Music, {&g.MusicChoice, 4}},
        {item::Gfxset, {&g.GfxSetChoice, st.frame.GfxSetCount}},
    };
    for (const auto& [name, stepper] : steppers) {
        if (hovered != name) continue;
        // The height only matters where there is starting garbage.
        if (hovered == item::High && g.Mode != 1 && !battle) return;
        if (Latch(menu)) StepValue(st, svc, stepper, b0, b1);
        return;
    }
    for (int i = 0; i < kBindingCount; ++i) {
        if (hovered != item::Bindings[i]) continue;
        if (st.battle.ReadyState != Ready::Waiting) CaptureBinding(st, svc, i);
        return;
    }
}

}  // namespace

Item ItemAt(const State& st, int x, int y) {
    Item hit = item::None;
    for (const ItemArea& r : kItemAreas)
        if (Testable(st, r.side) && x > r.x0 && x < r.x1 && y > r.y0 && y < r.y1) hit = r.name;
    return hit;
}

void Initoptions(State& st, Services& svc, GameHooks& hooks) {
    LoadEffects(st, svc);
    ApplyTitleTuneRule(st, svc);
    hooks.LoadOptionsPictures();
    st.frame.FadeLevel = -100;
    st.menu.OptionsActive = 1;
    st.frame.ScreenState = screen::Options;
}

void OptionsTick(State& st, Services& svc, GameHooks& hooks) {
    if (st.input.AwaitedBinding >= 0) {
        AwaitedInput(st, svc);
        return;
    }
    MenuState& menu = st.menu;
    FrameState& fr = st.frame;
    const InputSnapshot& snap = st.input.Snap;
    const bool b0 = snap.MouseButtons[0] != 0, b1 = snap.MouseButtons[1] != 0;

    if (!b0 && !b1) menu.ClickLatch = 0;

    // Escape is tested on every tick, so holding it keeps the picture bright:
    // the quit fade only runs once it is let go.
    if (menu.OptionsActive && IsPressed(st.input, st.input.EscapeCode)) {
        fr.ScreenStep = kQuitStep;
        InputOf(svc).ShowCursor(true);
        fr.FadeLevel = 255;
    }
    if (fr.ScreenStep == kQuitStep) {
        if (fr.FadeLevel < 1) {
            hooks.CloseForm();
            return;
        }
        FadeOutStep(st, svc);
    } else if (menu.OptionsActive && fr.FadeLevel < 255) {
        fr.FadeLevel = std::min(255, fr.FadeLevel + kOptionsFadeStep);
    }
    if (!menu.OptionsActive) {
        FinishStartFade(st, svc, hooks);
        if (fr.ScreenState != screen::Options) return;
    }

    menu.OptionsPulse = menu.OptionsPulse >= kPulseTop ? 0 : menu.OptionsPulse + 1;
    menu.HoveredItem = ItemAt(st, menu.MouseX, menu.MouseY);
    hooks.BattleOptionsStep();
    if (menu.OptionsActive && (b0 || b1)) HandleClick(st, svc, hooks, b0, b1);
}

}  // namespace vx
