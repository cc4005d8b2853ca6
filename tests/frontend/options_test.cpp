/*
 * Drives the options screen one tick at a time against recording doubles and checks the settings,
 * sounds, hook calls and saved key file that result. The fixture initialises the screen, lifts the
 * fade to full and discards what was recorded so far, so each test starts from a settled screen.
 * Click writes the pointer and mouse buttons into the shared State and runs one tick. The buttons
 * stay down in the snapshot afterwards, so a test calls Release, which runs a tick of its own,
 * before a second press can count.
 */
#include "frontend/options.h"

#include <algorithm>
#include <map>

#include "frontend/keyfiles.h"
#include "rig.h"
#include "temp_dir.h"

namespace vx {
namespace {

using test::Rig;

// A point inside each item's rectangle.
const std::map<Item, std::pair<int, int>> kSpots = {
    {item::Start, {400, 560}},     {item::Fading, {180, 465}}, {item::Borderline, {600, 465}},
    {item::Modea, {180, 320}},     {item::Modeb, {400, 320}},  {item::Level, {90, 390}},
    {item::Modec, {630, 320}},     {item::High, {300, 390}},   {item::Music, {700, 390}},
    {item::Gfxset, {500, 390}},    {item::Iup, {100, 130}},    {item::Idown, {100, 170}},
    {item::Ileft, {100, 210}},     {item::Iright, {100, 250}}, {item::Iturnleft, {500, 130}},
    {item::Iturnright, {500, 170}}, {item::Ipause, {500, 210}}, {item::Inext, {500, 250}},
};

// The options screen faded in and waiting for clicks.
class Options : public test::TempDirTest {
protected:
    // The base SetUp has to run first because it creates the folder that ProgramDir is set to,
    // which keeps keys.cfg inside the temporary folder.
    void SetUp() override {
        TempDirTest::SetUp();
        r.st.frame.ProgramDir = dir;
        r.st.frame.IsHost = 1;
        r.st.frame.GfxSetCount = 3;
        Initoptions(r.st, r.svc, r.hooks);
        // Full brightness is set directly instead of running the 71 ticks of the fade-in. The
        // sounds and hook calls of Initoptions are then dropped so that later counts begin at
        // zero.
        r.st.frame.FadeLevel = 255;
        r.audio.Take();
        r.hooks.calls.clear();
    }
    // One tick with the pointer at an item's rectangle and these buttons down.
    void Click(Item name, bool b0, bool b1 = false) {
        // Only the pointer and the two buttons are rewritten. Keys and joystick buttons set
        // earlier by a test stay in the snapshot and are seen by this tick too.
        PointAt(name);
        r.st.input.Snap.MouseButtons[0] = b0;
        r.st.input.Snap.MouseButtons[1] = b1;
        OptionsTick(r.st, r.svc, r.hooks);
    }
    void Release() {
        r.st.input.Snap.MouseButtons = {};
        OptionsTick(r.st, r.svc, r.hooks);
    }
    void PointAt(Item name) {
        auto it = kSpots.find(name);
        // A fatal assertion returns from this helper only, so after an unknown item Click still
        // runs its tick with the old pointer position.
        ASSERT_NE(it, kSpots.end()) << name;
        r.st.menu.MouseX = it->second.first;
        r.st.menu.MouseY = it->second.second;
    }
    int Count(const std::string& call) { return r.audio.Count(call); }
    Rig r;
};

// Each row sets a value, clicks once and expects exactly one menu1.wav, even when the value is
// already stopped at 0 or both buttons act. With both down, 5 goes up to 6 and back to 5, while 9
// wraps to 0 and stays there because the second button is no longer looked at.
TEST_F(Options, SteppedValuesWrapAndStopByButton) {
    GameState& g = r.st.game;
    g.Mode = 1;  // "high" takes clicks in mode B
    struct Case {
        Item item;
        int32_t* value;
        int32_t from;
        bool b0, b1;
        int32_t to;
    } cases[] = {
        {item::Level, &g.StartLevel, 9, true, false, 0},   // wraps from the top
        {item::Level, &g.StartLevel, 3, true, false, 4},
        {item::Level, &g.StartLevel, 0, false, true, 0},   // stops at 0, still a sound
        {item::Level, &g.StartLevel, 5, true, true, 5},    // up then down
        {item::Level, &g.StartLevel, 9, true, true, 0},    // the wrap ends the click
        {item::High, &g.High, 5, true, false, 0},
        {item::High, &g.High, 2, false, true, 1},
        {item::Music, &g.MusicChoice, 4, true, false, 0},
        {item::Music, &g.MusicChoice, 3, true, false, 4},
        {item::Gfxset, &g.GfxSetChoice, 3, true, false, 0},  // GfxSetCount is 3
        {item::Gfxset, &g.GfxSetChoice, 2, true, false, 3},
        {item::Gfxset, &g.GfxSetChoice, 1, false, true, 0},
    };
    for (const Case& c : cases) {
        *c.value = c.from;
        // Emptying the recorder first means the comparison after the click sees this click's
        // sounds alone.
        r.audio.Take();
        Click(c.item, c.b0, c.b1);
        EXPECT_EQ(*c.value, c.to) << c.item << " from " << c.from << " b0 " << c.b0 << " b1 " << c.b1;
        EXPECT_EQ(r.audio.Take(), std::vector<std::string>{"sfx menu1.wav"}) << c.item;
        // Without this tick the next row's press would look like the same button still held and
        // change nothing.
        Release();
    }
}

TEST_F(Options, OnePressChangesALatchedSettingOnce) {
    GameState& g = r.st.game;
    // Five ticks with the button down are one press, so the level rises from 0 to 1 and not to 5.
    for (int t = 0; t < 5; ++t) Click(item::Level, true);
    EXPECT_EQ(g.StartLevel, 1);
    Release();
    Click(item::Level, true);
    EXPECT_EQ(g.StartLevel, 2);
    Release();

    // Moving to another item with the button still held does nothing either.
    Click(item::Fading, true);
    Click(item::Borderline, true);
    EXPECT_EQ(g.Fading, 0);
    EXPECT_EQ(g.Borderline, 1);
    Release();

    Click(item::Modec, true);
    EXPECT_EQ(g.Mode, 2);
    // One menu2.wav is from Fading and one from Modec. The held move to Borderline adds none, and
    // the level clicks play menu1.wav instead.
    EXPECT_EQ(Count("sfx menu2.wav"), 2);
}

TEST_F(Options, HighCanBePointedAtButOnlyMovesInModeB) {
    // Hovering and clicking are decided separately: the item is still found under the pointer, but
    // the click changes no value and makes no sound.
    for (uint8_t mode : {0, 2}) {
        r.st.game.Mode = mode;
        r.audio.Take();
        Click(item::High, true);
        EXPECT_EQ(r.st.menu.HoveredItem, item::High);
        EXPECT_EQ(r.st.game.High, 0);
        EXPECT_TRUE(r.audio.Take().empty());
        Release();
    }
    // Mode is still 2 from the last pass of the loop, so it is the battle flag alone that lets
    // High go from 0 to 1.
    r.st.frame.BattleActive = 1;  // in a battle it moves in any mode
    Click(item::High, true);
    EXPECT_EQ(r.st.game.High, 1);
}

TEST_F(Options, WhichSideCanPointAtWhich) {
    const Item all[] = {item::Start, item::Fading, item::Borderline, item::Modea, item::Modeb,
                         item::Level, item::Modec, item::High, item::Music, item::Gfxset};
    struct Side {
        const char* what;
        uint8_t battle, host;
        std::vector<Item> hidden;
    } sides[] = {
        {"one player", 0, 1, {}},
        {"host", 1, 1, {item::Modeb, item::Level}},
        {"joiner", 1, 0, {item::Modea, item::Modeb, item::Level, item::Modec}},
    };
    for (const Side& s : sides) {
        r.st.frame.BattleActive = s.battle;
        r.st.frame.IsHost = s.host;
        for (const Item name : all) {
            bool hidden = std::find(s.hidden.begin(), s.hidden.end(), name) != s.hidden.end();
            // ItemAt is asked directly, without a tick, so only the flags and the coordinates
            // matter. A hidden item's spot must give None and not some neighbouring item.
            const Item got = ItemAt(r.st, kSpots.at(name).first, kSpots.at(name).second);
            EXPECT_EQ(got, hidden ? item::None : name) << s.what << ": " << name;
        }
    }
}

// The bounds themselves miss: at y 560 Start is hit from x 331 to 492, while 330 and 493 fall
// outside.
TEST_F(Options, HitRectanglesExcludeTheirBounds) {
    EXPECT_EQ(ItemAt(r.st, 330, 560), item::None);
    EXPECT_EQ(ItemAt(r.st, 331, 560), item::Start);
    EXPECT_EQ(ItemAt(r.st, 492, 581), item::Start);
    EXPECT_EQ(ItemAt(r.st, 493, 560), item::None);
    EXPECT_EQ(ItemAt(r.st, 400, 537), item::None);
    EXPECT_EQ(ItemAt(r.st, 20, 130), item::Iup);
    EXPECT_EQ(ItemAt(r.st, 779, 170), item::Iturnright);
}

TEST_F(Options, TheHostSendsItsModeAndStartTogglesReadiness) {
    r.st.frame.BattleActive = 1;
    // The 6 differs from the 0 expected in Level further down, so a click that started the game
    // with the chosen level would show.
    r.st.game.StartLevel = 6;
    Click(item::Modec, true);
    ASSERT_EQ(r.hooks.raised.size(), 1u);  // the battle layer tells the joiner
    EXPECT_EQ(r.hooks.raised[0].what, MatchEvent::ModeChosen);
    EXPECT_EQ(r.hooks.raised[0].value, 2);
    Release();
    Click(item::Start, true);
    EXPECT_EQ(r.st.battle.ReadyState, Ready::Waiting);
    EXPECT_EQ(r.st.game.Level, 0);
    EXPECT_EQ(r.st.menu.OptionsActive, 1);  // the battle step starts the game, not the click
    // No Release came before this click, so it is the same press and the readiness must not toggle
    // back.
    Click(item::Start, true);
    EXPECT_EQ(r.st.battle.ReadyState, Ready::Waiting);
    Release();
    Click(item::Start, true);
    EXPECT_EQ(r.st.battle.ReadyState, Ready::None);
}

// Clicking a key item only marks which binding is awaited. Later ticks look for an input, and the
// first usable one is stored, written to keys.cfg and ends the wait by setting AwaitedBinding to
// -1.
TEST_F(Options, CapturingAKeyWaitsTicksForAnInputAndSavesTheBinding) {
    Click(item::Ileft, true);
    EXPECT_EQ(r.st.input.AwaitedBinding, kIleft);
    EXPECT_EQ(r.audio.Take(), std::vector<std::string>{"sfx menu2.wav"});

    // Nothing that can be bound: the mouse button still held, Escape (which
    // does not quit while a key is awaited) or nothing at all.
    r.st.input.Snap.Keys[1] = 1;
    // The left mouse button is still down here from the Click, together with Escape, and neither
    // may be taken as the new key.
    for (int t = 0; t < 3; ++t) OptionsTick(r.st, r.svc, r.hooks);
    r.st.input.Snap = InputSnapshot{};
    OptionsTick(r.st, r.svc, r.hooks);
    EXPECT_EQ(r.st.input.AwaitedBinding, kIleft);
    EXPECT_EQ(r.st.input.Keys.KeyLeft, 203);
    // An unchanged step and full brightness show that Escape did not begin the closing fade.
    EXPECT_EQ(r.st.frame.ScreenStep, 0);
    EXPECT_EQ(r.st.frame.FadeLevel, 255);

    r.st.input.Snap.Joysticks.resize(1);
    r.st.input.Snap.Joysticks[0].Buttons[3] = 1;
    OptionsTick(r.st, r.svc, r.hooks);
    // The high byte is the joystick's index plus one and the low byte is the button, so index 0
    // with button 3 gives 0x0103.
    EXPECT_EQ(r.st.input.Keys.KeyLeft, 0x0103);
    EXPECT_EQ(r.st.input.AwaitedBinding, -1);
    // Each binding takes two bytes, high byte first, and Ileft is the third, so its bytes are at
    // offsets 4 and 5.
    EXPECT_EQ(Get("keys.cfg").substr(4, 2), std::string("\x01\x03", 2));
    EXPECT_TRUE(r.ui.messages.empty());
    EXPECT_EQ(r.audio.Lines(), std::vector<std::string>{});

    // Not while waiting for a battle to begin.
    r.st.battle.ReadyState = Ready::Waiting;
    r.hooks.calls.clear();
    Click(item::Iup, true);
    EXPECT_EQ(r.st.input.AwaitedBinding, -1);
    EXPECT_EQ(r.st.input.Keys.KeyUp, 200);
}

TEST_F(Options, AFailedKeySaveIsReportedAndTheBindingStays) {
    // A plain file where a folder would have to be made: not even root can.
    Put("plain", "");
    r.st.frame.ProgramDir = dir + "/plain/gone";
    Click(item::Inext, true);
    // The capture ends on this tick and the save fails in it, yet key 30 stays bound in memory and
    // one message names the file.
    r.st.input.Snap.Keys[30] = 1;
    OptionsTick(r.st, r.svc, r.hooks);
    EXPECT_EQ(r.st.input.Keys.KeyNext, 30);
    ASSERT_EQ(r.ui.messages.size(), 1u);
    EXPECT_NE(r.ui.messages[0].find("keys.cfg"), std::string::npos);
    EXPECT_TRUE(r.st.frame.MayProcess);
}

TEST_F(Options, EscapeFadesOutWithTheMusicOnceReleasedThenCloses) {
    r.st.input.Snap.Keys[1] = 1;
    for (int t = 0; t < 30; ++t) OptionsTick(r.st, r.svc, r.hooks);
    // One step of 5 below 255: with Escape held the fade is set back each tick, so thirty ticks
    // get no further than one.
    EXPECT_EQ(r.st.frame.FadeLevel, 250);  // held: every tick restarts the fade
    EXPECT_TRUE(r.input.cursorShown);
    r.st.input.Snap.Keys[1] = 0;
    int ticks = 0;
    while (r.hooks.Count("CloseForm") == 0) {
        OptionsTick(r.st, r.svc, r.hooks);
        ASSERT_LT(++ticks, 100);
    }
    EXPECT_EQ(ticks, 51);  // 250 down to 0 by 5, then the closing tick
    EXPECT_EQ(Count("volumes 100 100"), 1);
    EXPECT_EQ(Count("volumes 50 100"), 1);
    EXPECT_EQ(r.audio.Lines().back(), "volumes 0 100");
    EXPECT_EQ(r.audio.musicVolume, 0);
}

// With no battle active, Start closes the options at once and begins a fade of its own. Escape
// must not turn that into the closing fade, and the level stays below 255 because the start fade
// goes on.
TEST_F(Options, EscapeDuringTheStartFadeDoesNothing) {
    Click(item::Start, true);
    EXPECT_EQ(r.st.menu.OptionsActive, 0);
    EXPECT_EQ(Count("sfx start.wav"), 1);
    r.st.input.Snap.Keys[1] = 1;
    OptionsTick(r.st, r.svc, r.hooks);
    EXPECT_NE(r.st.frame.ScreenStep, 99);
    EXPECT_LT(r.st.frame.FadeLevel, 255);
}

TEST_F(Options, TheFadeInRisesByFiveFromBlack) {
    Initoptions(r.st, r.svc, r.hooks);
    int ticks = 0;
    while (r.st.frame.FadeLevel < 255) {
        OptionsTick(r.st, r.svc, r.hooks);
        ++ticks;
    }
    // Seventy-one steps of 5 make 355, which is 100 more than the climb from 0 to 255, so 20 of
    // the ticks come before the picture begins to brighten.
    EXPECT_EQ(ticks, 71);
    EXPECT_EQ(r.st.menu.OptionsPulse, 71);
    // The pulse counts on from 71: 36 ticks bring it to 107 and the 37th back to 0.
    for (int t = 0; t < 37; ++t) OptionsTick(r.st, r.svc, r.hooks);
    EXPECT_EQ(r.st.menu.OptionsPulse, 0);  // 107 is followed by 0
}

}  // namespace
}  // namespace vx
