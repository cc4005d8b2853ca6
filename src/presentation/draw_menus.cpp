#include "presentation/draw_menus.h"

#include <algorithm>

#include "core/option_areas.h"
#include "core/state.h"
#include "presentation/draw_util.h"

namespace vx {

namespace {

constexpr Colour kIdle = Rgb(0, 0, 140);
constexpr Colour kHover = Rgb(10, 10, 255);
constexpr Colour kChosen = Rgb(100, 100, 255);
constexpr Colour kDisabled = Rgb(0, 0, 50);
constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kPrompt = Rgb(160, 160, 255);

// The moving tiled backdrop of the options and high-score screens.
void TiledBackdrop(const MenuState& menu, const Assets& a, Surface& s) {
    for (int c = 0; c <= 9; ++c)
        for (int r = 0; r <= 7; ++r)
            s.DrawPattern(a.OptionsBackImage, 108 * c + 1 - menu.OptionsPulse, 108 * r + 1 - menu.OptionsPulse, 0,
                          kBlend);
}

// A gold ring just outside the hovered item's panel (which reaches six
// pixels past its area's ends and two past its top and bottom), so the item
// under the pointer reads at a glance without touching its lettering. The
// items a battle does not use are left unmarked, as a click does nothing.
void HoverGlow(const State& st, Surface& s) {
    const ItemArea* a = AreaOf(st.menu.HoveredItem);
    if (a == nullptr || (a->side == ItemSide::OnePlayer && st.frame.BattleActive)) return;
    auto ring = [&s](int x0, int y0, int x1, int y1, int t, Colour c, int effect) {
        s.FillRectangle(x0, y0, x1 - x0, t, c, effect);
        s.FillRectangle(x0, y1 - t, x1 - x0, t, c, effect);
        s.FillRectangle(x0, y0 + t, t, y1 - y0 - 2 * t, c, effect);
        s.FillRectangle(x1 - t, y0 + t, t, y1 - y0 - 2 * t, c, effect);
    };
    const int x0 = a->x0 - 9, x1 = std::min(a->x1 + 9, Surface::kWidth), y0 = a->y0 - 5, y1 = a->y1 + 5;
    ring(x0 - 1, y0 - 1, std::min(x1 + 1, Surface::kWidth), y1 + 1, 1, Rgb(90, 70, 20), kAdd);
    ring(x0, y0, x1, y1, 2, Rgb(255, 210, 60), kCopy);
}

std::string BindingName(const InputState& in, uint16_t code) {
    int pad = code >> 8, b = code & 255;
    if (pad != 0) return "J" + std::to_string(pad) + " - " + in.PadNames[b];
    return in.KeyNames[b];
}

void MenuItems(const State& st, const Assets& a, Surface& s) {
    const GameState& g = st.game;
    const bool battle = st.frame.BattleActive != 0;
    auto entry = [&](Item name, const std::string& text, int x, int y, int scale) {
        a.optionsFont.At(scale).DrawText(s, text, x, y, st.menu.HoveredItem == name ? kHover : kIdle);
    };
    // The chosen mode and the disabled height are drawn over their items at their size.
    auto over = [&](const std::string& text, int x, int y, int scale, Colour c) {
        a.optionsFont.At(scale).DrawText(s, text, x, y, c);
    };
    auto onOff = [](uint8_t v) { return std::string(v ? "ON" : "OFF"); };

    entry(item::Start, "START", 320, 530, 400);
    entry(item::Fading, "FADING : " + onOff(g.Fading), 67, 444, 300);
    entry(item::Borderline, "BORDERLINE : " + onOff(g.Borderline), 437, 444, 300);
    entry(item::Modea, "MODE - A", 102, 301, 300);
    if (g.Mode == 0) over("MODE - A", 102, 301, 300, kChosen);
    if (!battle) {
        entry(item::Modeb, "MODE - B", 327, 301, 300);
        if (g.Mode == 1) over("MODE - B", 327, 301, 300, kChosen);
        entry(item::Level, "LEVEL  :  " + std::to_string(g.StartLevel), 22, 371, 260);
    }
    entry(item::Modec, "MODE - C", 552, 301, 300);
    if (g.Mode == 2) over("MODE - C", 552, 301, 300, kChosen);
    const std::string high = "HIGH  :  " + std::to_string(g.High);
    entry(item::High, high, 240, 371, 260);
    if (!battle && g.Mode != 1) over(high, 240, 371, 260, kDisabled);

    static const char* const kMusic[5] = {"RANDOM", "TYPE-A", "TYPE-B", "TYPE-C", "NONE"};
    static const int kMusicX[5] = {636, 650, 650, 650, 665};
    if (g.MusicChoice >= 0 && g.MusicChoice <= 4)
        entry(item::Music, kMusic[g.MusicChoice], kMusicX[g.MusicChoice], 371, 260);

    std::string set = "RANDOM";
    if (g.GfxSetChoice != 0) {
        int n = g.GfxSetChoice;
        set = n > 0 && n < static_cast<int>(st.frame.GfxSetNames.size())
                  ? draw::Upper(st.frame.GfxSetNames[n].substr(0, 9))
                  : std::string();
    }
    entry(item::Gfxset, set, 423, 372, 240);

    struct Binding {
        Item name;
        const char* label;
        int x, y;
    };
    static const Binding kBindings[kBindingCount] = {
        {item::Iup, "MOVE-UP  :  ", 18, 115},           {item::Idown, "MOVE-DOWN  :  ", 18, 155},
        {item::Ileft, "MOVE-LEFT  :  ", 18, 195},       {item::Iright, "MOVE-RIGHT  :  ", 18, 235},
        {item::Iturnleft, "TURN-LEFT  :  ", 418, 115},  {item::Iturnright, "TURN-RIGHT  :  ", 418, 155},
        {item::Ipause, "PAUSE  :  ", 418, 195},         {item::Inext, "NEXT  :  ", 418, 235},
    };
    for (int i = 0; i < kBindingCount; ++i) {
        const Binding& b = kBindings[i];
        entry(b.name, b.label + BindingName(st.input, st.input.Keys.at(i)), b.x, b.y, 260);
    }
}

void BattleTexts(const State& st, const Assets& a, Surface& s) {
    const BattleState& b = st.battle;
    const bool host = st.frame.IsHost != 0;
    const SizedFont ready = a.optionsFont.At(250);
    if (b.ReadyState == Ready::Waiting) {
        ready.DrawText(s, "WAITING...", 320, 500, kWhite);
    } else if (b.ReadyState == Ready::None && st.frame.FadeLevel == 255 && b.OpponentReady) {
        ready.DrawText(s, host ? "P2-READY.." : "P1-READY..", 320, 500, kWhite);
    }
    a.Powertext.DrawText(s, "SAY : " + b.ChatLine, 10, 10, kWhite);
    if (!b.ReceivedChat.empty())
        a.Powertext.DrawText(s, std::string(host ? "P2 : " : "P1 : ") + b.ReceivedChat, 10, 32, kWhite);
}

}  // namespace

void DrawTitleScreen(const State& st, const Assets& a, Surface& s) {
    const int step = draw::Signed(st.frame.ScreenStep);
    const int fade = st.frame.FadeLevel;
    s.BeginFrame();
    // The logo page first, then the title page.
    if (fade < 0) s.ClearFrame();
    else s.ClearFrameUnder(step < 3 ? a.LogoImage : a.TitleImage, 1, 1);
    if (step == 0 || step == 2 || step == 3 || step == 5) draw::Fade(s, Grey(fade));
    s.EndFrame();
}

void StepOptionsPointer(State& st) {
    MenuState& m = st.menu;
    if (!m.OptionsActive) return;
    // A move that would leave the surface is dropped whole, per axis.
    int x = m.MouseX + st.input.Snap.MouseMoveX;
    int y = m.MouseY + st.input.Snap.MouseMoveY;
    if (x >= 0 && x <= Surface::kWidth) m.MouseX = x;
    if (y >= 0 && y <= Surface::kHeight) m.MouseY = y;
    // The motion is used up: a second frame before the next input update
    // must not move the pointer again.
    st.input.Snap.MouseMoveX = 0;
    st.input.Snap.MouseMoveY = 0;
}

void DrawOptionsScreen(const State& st, const Assets& a, Surface& s) {
    const MenuState& m = st.menu;
    const int fade = st.frame.FadeLevel;
    s.BeginFrame();
    s.ClearFrame();
    TiledBackdrop(m, a, s);
    s.DrawPattern(a.OptScreenImage, 1, 1, 0, kAdd);
    HoverGlow(st, s);
    MenuItems(st, a, s);
    const bool awaiting = st.input.AwaitedBinding >= 0;
    if (awaiting) a.optionsFont.At(450).DrawText(s, "PRESS-KEY", 250, 250, kWhite);
    if (st.frame.BattleActive) BattleTexts(st, a, s);
    if (m.OptionsActive && !awaiting) s.DrawPattern(a.MouseImage, m.MouseX, m.MouseY, 0, kAdd);
    if (m.OptionsActive) {
        if (fade < 0) draw::Fade(s, Grey(0));
        else if (fade < 255) draw::Fade(s, Grey(fade));
    }
    // Quitting with the menu still active darkens the picture a second time.
    if ((!m.OptionsActive || st.frame.ScreenStep == kLeavingStep) && fade < 255) draw::Fade(s, Grey(fade));
    s.EndFrame();
}

void DrawHiscoreScreen(const State& st, const Assets& a, Surface& s) {
    const int step = draw::Signed(st.frame.ScreenStep);
    const int fade = st.frame.FadeLevel;
    const int mode = st.game.Mode <= 2 ? st.game.Mode : 0;
    s.BeginFrame();
    s.ClearFrame();
    TiledBackdrop(st.menu, a, s);
    s.DrawPattern(a.HiscoresImage, 1, 1, 0, kAdd);
    const SizedFont font = a.optionsFont.At(400);
    static const char* const kModes[3] = {"MODE-A", "MODE-B", "MODE-C"};
    font.DrawText(s, kModes[mode], 284, 110, kHover);
    for (int n = 1; n <= 5; ++n) {
        int y = 130 + 50 * n;
        Colour c = n == st.hi.NewRank ? kHover : kIdle;
        font.DrawText(s, draw::Upper(st.hi.HiNames[mode][n]), 210, y, c);
        font.DrawText(s, draw::ScoreText(st.hi.HiScores[mode][n]), 346, y, c);
    }
    if (step < kLeavingStep) a.optionsFont.At(200).DrawText(s, "ENTER-YOUR-NAME", 270, 480, kPrompt);
    if (step < 1) {
        if (fade < 0) draw::Fade(s, Grey(0));
        else if (fade < 255) draw::Fade(s, Grey(fade));
    } else if (step == kLeavingStep && fade < 255) {
        draw::Fade(s, Grey(fade));
    }
    s.EndFrame();
}

}  // namespace vx
