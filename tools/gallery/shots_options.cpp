// The options screen: idle, every item under the pointer, a key capture,
// the longest key names, and both sides of a battle.
#include "core/state.h"
#include "gallery.h"

namespace vx::gallery {

namespace {

struct Spot {
    Item item;
    int x, y;  // a point inside the item's pointing area
};
// There is one hover picture per entry, 18 in all. Item and point are stored as a pair because the
// shots set both by hand, so a point moved off its item would leave the two disagreeing.
constexpr Spot kSpots[] = {
    {item::Start, 410, 560},      {item::Fading, 180, 466},     {item::Borderline, 600, 466}, {item::Modea, 180, 323},
    {item::Modeb, 405, 323},      {item::Level, 90, 390},       {item::Modec, 630, 323},      {item::High, 300, 390},
    {item::Music, 712, 390},      {item::Gfxset, 508, 390},     {item::Iup, 170, 133},        {item::Idown, 200, 174},
    {item::Ileft, 190, 213},      {item::Iright, 200, 254},     {item::Iturnleft, 585, 133},  {item::Iturnright, 600, 174},
    {item::Ipause, 548, 213},     {item::Inext, 537, 254},
};

}  // namespace

// Other shots call this first and change what they need afterwards: it overwrites the screen, the
// fade, the hovered item and the pointer, so a later call would undo those changes. The pointer is
// parked at (770, 40) with no item hovered. Fields not set here keep the values of the state
// handed in.
void Options(State& st, int number) {
    st.frame.ScreenState = screen::Options;
    st.frame.FadeLevel = 255;
    st.menu.OptionsActive = 1;
    st.menu.OptionsPulse = 30;
    st.menu.HoveredItem = item::None;
    st.menu.MouseX = 770;
    st.menu.MouseY = 40;
    st.game.GfxSetChoice = number;
}

namespace {

// The code whose name in keys.dat is the longest, so its binding is the widest.
uint16_t LongestKeyName(const InputState& in) {
    int best = 0;
    // The comparison is strict, so of several equally long names the lowest code wins, and code 0
    // comes back when no name is longer than its own.
    for (int b = 0; b < 256; ++b)
        if (in.KeyNames[b].size() > in.KeyNames[best].size()) best = b;
    return static_cast<uint16_t>(best);
}

}  // namespace

// The lambdas run only after this function has returned, so they capture the set number and
// everything else they use by value.
std::vector<Shot> OptionsShots(int number) {
    std::vector<Shot> shots = {{"options-idle", [number](State& st) { Options(st, number); }}};
    for (const Spot& it : kSpots)
        shots.push_back({std::string("options-hover-") + Name(it.item), [number, it](State& st) {
                             Options(st, number);
                             st.menu.HoveredItem = it.item;
                             st.menu.MouseX = it.x;
                             st.menu.MouseY = it.y;
                         }});
    shots.push_back({"options-press-key", [number](State& st) {
                         Options(st, number);
                         st.menu.HoveredItem = item::Iturnleft;
                         st.input.AwaitedBinding = kIturnleft;
                     }});
    shots.push_back({"options-longest-names", [number](State& st) {
                         Options(st, number);
                         // This changes the shot's own copy of the state, so the next shot starts
                         // from the default bindings again. The loop leaves the key names alone,
                         // so each binding gets the same code; the joystick binding has to be set
                         // after it or it would be overwritten.
                         for (int i = 0; i < kBindingCount; ++i) st.input.Keys.at(i) = LongestKeyName(st.input);
                         // A joystick binding with the longest pad name beside them.
                         st.input.Keys.at(kInext) = 0x0300 | 230;
                         st.game.Mode = 1;
                         st.game.StartLevel = 9;
                         st.game.High = 5;
                         st.game.Fading = 0;
                         st.game.Borderline = 0;
                     }});
    // The battle shots copy this lambda, and the set number with it. Readiness, mode and pointer
    // are set after the call.
    auto battle = [number](State& st, bool host) {
        Options(st, number);
        st.frame.BattleActive = 1;
        st.frame.IsHost = host;
        st.battle.ChatLine = ">READY WHEN YOU ARE";
        st.battle.ReceivedChat = host ? "HI FROM THE OTHER SIDE" : "LET US PLAY MODE C";
    };
    shots.push_back({"options-battle-host-opponent-ready", [battle](State& st) {
                         battle(st, true);
                         st.battle.OpponentReady = 1;
                     }});
    shots.push_back({"options-battle-host-waiting", [battle](State& st) {
                         battle(st, true);
                         st.battle.ReadyState = Ready::Waiting;
                         // The same point as the Start entry of kSpots; the two have to move
                         // together.
                         st.menu.HoveredItem = item::Start;
                         st.menu.MouseX = 410;
                         st.menu.MouseY = 560;
                     }});
    shots.push_back({"options-battle-join-opponent-ready", [battle](State& st) {
                         battle(st, false);
                         // Mode 2 is mode C, the one the received chat line asks for.
                         st.game.Mode = 2;
                         st.battle.OpponentReady = 1;
                     }});
    shots.push_back({"options-battle-join-waiting", [battle](State& st) {
                         battle(st, false);
                         st.battle.ReadyState = Ready::Waiting;
                     }});
    return shots;
}

}  // namespace vx::gallery
