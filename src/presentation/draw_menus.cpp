#include "presentation/draw_menus.h"

#include <algorithm>

#include "core/option_areas.h"
#include "core/state.h"
#include "presentation/draw_util.h"
#include "presentation/option_bars.h"
#include "presentation/round_shapes.h"

namespace vx {

namespace {

constexpr Colour kIdle = Rgb(0, 0, 140);
constexpr Colour kHover = Rgb(10, 10, 255);
constexpr Colour kChosen = Rgb(100, 100, 255);
constexpr Colour kDisabled = Rgb(0, 0, 50);
constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kPrompt = Rgb(160, 160, 255);

// The small interface texts drawn with the chat font.
constexpr int kNoteScale = 230;
// The name entry's caret: from the top of the capitals to the line, and
// never into the score's column.
constexpr int kCaretTop = 12, kCaretHeight = 34, kCaretLastX = 337;
// The prompt under the table: as large as the menu's values, so that it
// reads at a glance, and centred on the screen.
constexpr int kPromptScale = 300, kPromptY = 476, kPromptPlateY = 474, kPromptPlateH = 50;
// The plate behind "PRESS-KEY", drawn at y 250: it holds the capitals with
// room above and below.
constexpr int kPressKeyPlateY = 246, kPressKeyPlateH = 76;

// The skin of the chosen set, or the game's own while the set is left to
// chance or the chosen one brings none.
struct Skin {
    const Picture& back;
    const Picture& screen;
};
Skin SkinOf(const State& st, const Assets& a) {
    const int n = st.game.GfxSetChoice;
    if (n > 0 && n < static_cast<int>(a.SetSkins.size())) {
        const Assets::OptionsSkin& k = a.SetSkins[n];
        if (!k.back.Empty() && !k.screen.Empty()) return {k.back, k.screen};
    }
    return {a.OptionsBackImage, a.OptScreenImage};
}

// The moving tiled backdrop of the options and high-score screens.
void TiledBackdrop(const MenuState& menu, const Picture& back, Surface& s) {
    for (int c = 0; c <= 9; ++c)
        for (int r = 0; r <= 7; ++r)
            s.DrawPattern(back, 108 * c + 1 - menu.OptionsPulse, 108 * r + 1 - menu.OptionsPulse, 0, kBlend);
}

// A gold ring just outside the hovered item's bar, rounded as the bar is,
// so that the item under the pointer reads at a glance without touching
// its lettering. The items a battle does not use are left unmarked, as a
// click does nothing.
void HoverGlow(const State& st, Surface& s) {
    const ItemArea* a = AreaOf(st.menu.HoveredItem);
    if (a == nullptr || (a->side == ItemSide::OnePlayer && st.frame.BattleActive)) return;
    const Bar b = BarOf(a->name);
    const int x = b.x0 - 3, y = b.y0 - 3, w = std::min(b.x1 + 3, Surface::kWidth) - x, h = b.y1 + 3 - y;
    draw::RoundRing(s, x - 1, y - 1, w + 2, h + 2, kBarRadius + 4, 1, Rgb(255, 200, 60, 110));
    draw::RoundRing(s, x, y, w, h, kBarRadius + 3, 2, Rgb(255, 210, 60, 255));
}

// A bar's fill darkened by `shade` (its alpha the strength), inside its edge.
void DimBar(const Bar& b, Colour shade, Surface& s) {
    draw::FillRoundRect(s, b.x0 + 2, b.y0 + 2, b.x1 - b.x0 - 4, b.y1 - b.y0 - 4, kBarRadius - 2, shade);
}

// The items a battle switches off: their bars go dark and say why, so
// that they read as off, not as empty.
void SwitchedOff(const Assets& a, Surface& s) {
    for (const ItemArea& area : kItemAreas) {
        if (area.side != ItemSide::OnePlayer) continue;
        const Bar b = BarOf(area.name);
        DimBar(b, Rgb(14, 16, 30, 235), s);
        const SizedFont note = a.Powertext.At(kNoteScale);
        const std::string text = "ONE PLAYER ONLY";
        note.DrawText(s, text, (b.x0 + b.x1 - note.TextWidth(text)) / 2, (b.y0 + b.y1) / 2 - 8, Rgb(150, 156, 190));
    }
}

std::string BindingName(const InputState& in, uint16_t code) {
    // The high byte is the pad, the low byte its button; pad 0 means a keyboard key. Code 515 is 2
    // * 256 + 3, so it shows J2 and PadNames[3]. The low byte can be as high as 255 for either
    // table.
    int pad = code >> 8, b = code & 255;
    if (pad != 0) return "J" + std::to_string(pad) + " - " + in.PadNames[b];
    return in.KeyNames[b];
}

// Every setting reads "NAME  :  VALUE", with one gap round the colon.
std::string Labelled(const std::string& name, const std::string& value) { return name + "  :  " + value; }

void MenuItems(const State& st, const Assets& a, Surface& s) {
    const GameState& g = st.game;
    const bool battle = st.frame.BattleActive != 0;
    auto colourOf = [&](Item name) { return st.menu.HoveredItem == name ? kHover : kIdle; };
    // Left-aligned at the item's own place: the bindings and the values.
    auto entry = [&](Item name, const std::string& text, int x, int y, int scale) {
        a.optionsFont.At(scale).DrawText(s, text, x, y, colourOf(name));
    };
    // A name alone on its bar sits in the bar's middle.
    auto centred = [&](Item name, const std::string& text, int y, int scale, Colour c) {
        const Bar b = BarOf(name);
        const SizedFont f = a.optionsFont.At(scale);
        f.DrawText(s, text, (b.x0 + b.x1 - f.TextWidth(text)) / 2, y, c);
    };
    auto onOff = [](uint8_t v) { return std::string(v ? "ON" : "OFF"); };

    centred(item::Start, "START", 530, 400, colourOf(item::Start));
    // The two switches are a pair of equal bars, each naming itself in its middle.
    centred(item::Fading, Labelled("FADING", onOff(g.Fading)), 444, 300, colourOf(item::Fading));
    centred(item::Borderline, Labelled("BORDERLINE", onOff(g.Borderline)), 444, 300, colourOf(item::Borderline));
    struct ModeItem {
        Item name;
        const char* text;
        int mode;
    };
    static const ModeItem kModes[3] = {{item::Modea, "MODE - A", 0}, {item::Modeb, "MODE - B", 1},
                                       {item::Modec, "MODE - C", 2}};
    for (const ModeItem& m : kModes) {
        if (battle && m.name == item::Modeb) continue;
        centred(m.name, m.text, 301, 300, colourOf(m.name));
        // The chosen mode is drawn over its item at its size.
        if (g.Mode == m.mode) centred(m.name, m.text, 301, 300, kChosen);
    }
    if (!battle) entry(item::Level, Labelled("LEVEL", std::to_string(g.StartLevel)), 22, 371, 260);
    const std::string high = Labelled("HIGH", std::to_string(g.High));
    entry(item::High, high, 240, 371, 260);
    if (!battle && g.Mode != 1) a.optionsFont.At(260).DrawText(s, high, 240, 371, kDisabled);

    static const char* const kMusic[5] = {"RANDOM", "TYPE-A", "TYPE-B", "TYPE-C", "NONE"};
    if (g.MusicChoice >= 0 && g.MusicChoice <= 4)
        centred(item::Music, kMusic[g.MusicChoice], 371, 260, colourOf(item::Music));

    std::string set = "RANDOM";
    if (g.GfxSetChoice != 0) {
        int n = g.GfxSetChoice;
        set = n > 0 && n < static_cast<int>(st.frame.GfxSetNames.size())
                  ? draw::Upper(st.frame.GfxSetNames[n].substr(0, 9))
                  : std::string();
    }
    centred(item::Gfxset, set, 372, 240, colourOf(item::Gfxset));

    struct Binding {
        Item name;
        const char* label;
        int x, y;
    };
    static const Binding kBindings[kBindingCount] = {
        {item::Iup, "MOVE-UP", 18, 115},           {item::Idown, "MOVE-DOWN", 18, 155},
        {item::Ileft, "MOVE-LEFT", 18, 195},       {item::Iright, "MOVE-RIGHT", 18, 235},
        {item::Iturnleft, "TURN-LEFT", 418, 115},  {item::Iturnright, "TURN-RIGHT", 418, 155},
        {item::Ipause, "PAUSE", 418, 195},         {item::Inext, "NEXT", 418, 235},
    };
    for (int i = 0; i < kBindingCount; ++i) {
        const Binding& b = kBindings[i];
        entry(b.name, Labelled(b.label, BindingName(st.input, st.input.Keys.at(i))), b.x, b.y, 260);
    }
}

// While a key is awaited: the menu dims and the request stands on a plate
// of its own in the middle of the screen.
void PressKey(const Assets& a, Surface& s) {
    draw::Fade(s, Grey(120));
    const SizedFont f = a.optionsFont.At(450);
    const std::string text = "PRESS-KEY";
    const int w = f.TextWidth(text);
    const int px = 400 - w / 2 - 28, pw = w + 56;
    draw::FillRoundRect(s, px, kPressKeyPlateY, pw, kPressKeyPlateH, 14, Rgb(10, 12, 30, 255));
    draw::RoundRing(s, px, kPressKeyPlateY, pw, kPressKeyPlateH, 14, 3, Rgb(255, 210, 60, 255));
    f.DrawText(s, text, 400 - w / 2, 250, kWhite);
}

void BattleTexts(const State& st, const Assets& a, Surface& s) {
    const BattleState& b = st.battle;
    const bool host = st.frame.IsHost != 0;
    const SizedFont ready = a.optionsFont.At(250);
    auto line = [&](const std::string& text) { ready.DrawText(s, text, 400 - ready.TextWidth(text) / 2, 500, kWhite); };
    if (b.ReadyState == Ready::Waiting) {
        line("WAITING...");
    } else if (b.ReadyState == Ready::None && st.frame.FadeLevel == 255 && b.OpponentReady) {
        line(host ? "P2-READY.." : "P1-READY..");
    }
    a.Powertext.DrawText(s, "SAY : " + b.ChatLine, 10, 10, kWhite);
    if (!b.ReceivedChat.empty())
        a.Powertext.DrawText(s, std::string(host ? "P2 : " : "P1 : ") + b.ReceivedChat, 10, 32, kWhite);
}

// The name-entry prompt, large on a dark plate of its own, so that its
// light lilac reads.
void Prompt(const Assets& a, Surface& s) {
    const SizedFont f = a.optionsFont.At(kPromptScale);
    const std::string text = "ENTER-YOUR-NAME";
    const int w = f.TextWidth(text);
    const int px = 400 - w / 2 - 24, pw = w + 48;
    draw::FillRoundRect(s, px, kPromptPlateY, pw, kPromptPlateH, 12, Rgb(8, 10, 34, 230));
    draw::RoundRing(s, px, kPromptPlateY, pw, kPromptPlateH, 12, 2, Rgb(110, 120, 220, 255));
    f.DrawText(s, text, 400 - w / 2, kPromptY, kPrompt);
}

}  // namespace

bool CaretShown(int tickCount) { return (tickCount - 1) % 50 < 25; }

void DrawTitleScreen(const State& st, const Assets& a, Surface& s) {
    const int step = draw::Signed(st.frame.ScreenStep);
    const int fade = st.frame.FadeLevel;
    s.BeginFrame();
    // The logo page first, then the title page.
    if (fade < 0) s.ClearFrame();
    else s.ClearFrameUnder(step < 3 ? a.LogoImage : a.TitleImage, 1, 1);
    // Steps 0 and 2 fade the logo, 3 and 5 the title; steps 1 and 4 show their picture unfaded.
    if (step == 0 || step == 2 || step == 3 || step == 5) draw::Fade(s, Grey(fade));
    s.EndFrame();
}

void StepOptionsPointer(State& st) {
    MenuState& m = st.menu;
    if (!m.OptionsActive) return;
    // A move that would leave the surface is dropped whole, per axis.
    int x = m.MouseX + st.input.Snap.MouseMoveX;
    int y = m.MouseY + st.input.Snap.MouseMoveY;
    // With x at 5, a move of -10 leaves it at 5, not 0, while y may still change. Both limits are
    // included.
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
    const Skin skin = SkinOf(st, a);
    TiledBackdrop(m, skin.back, s);
    s.DrawPattern(skin.screen, 1, 1, 0, kAdd);
    if (st.frame.BattleActive) SwitchedOff(a, s);
    // The height counts in mode B only: elsewhere its bar is dimmed under
    // its dimmed text.
    else if (st.game.Mode != 1) DimBar(BarOf(item::High), Rgb(14, 16, 30, 110), s);
    HoverGlow(st, s);
    MenuItems(st, a, s);
    const bool awaiting = st.input.AwaitedBinding >= 0;
    if (awaiting) PressKey(a, s);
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
    TiledBackdrop(st.menu, a.OptionsBackImage, s);
    s.DrawPattern(a.HiscoresImage, 1, 1, 0, kAdd);
    const SizedFont font = a.optionsFont.At(400);
    static const char* const kModes[3] = {"MODE-A", "MODE-B", "MODE-C"};
    font.DrawText(s, kModes[mode], 400 - font.TextWidth(kModes[mode]) / 2, 110, kHover);
    for (int n = 1; n <= 5; ++n) {
        int y = 130 + 50 * n;
        Colour c = n == st.hi.NewRank ? kHover : kIdle;
        const std::string name = draw::Upper(st.hi.HiNames[mode][n]);
        font.DrawText(s, name, 210, y, c);
        font.DrawText(s, draw::ScoreText(st.hi.HiScores[mode][n]), 346, y, c);
        // The caret stands where the next letter goes while the name is
        // typed (steps 1 to 3), half a second on and half off by the tick.
        if (n == st.hi.NewRank && step >= 1 && step <= 3 && CaretShown(st.frame.TickCount)) {
            const int x = std::min(210 + font.TextWidth(name) + 4, kCaretLastX);
            s.FillRectangle(x, y + kCaretTop, 5, kCaretHeight, kHover, kCopy);
        }
    }
    if (step < kLeavingStep) Prompt(a, s);
    if (step < 1) {
        if (fade < 0) draw::Fade(s, Grey(0));
        else if (fade < 255) draw::Fade(s, Grey(fade));
    } else if (step == kLeavingStep && fade < 255) {
        draw::Fade(s, Grey(fade));
    }
    s.EndFrame();
}

}  // namespace vx
