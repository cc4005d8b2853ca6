// The game's own vocabulary of screens, phases and clear kinds. Inside the
// program they are enums; their names (the short lower-case words of the
// game) are text only where they leave it: in battle traces, replay files
// and the simulator's reports. Name and Parse below are the one table
// between the two.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string_view>

namespace vx {

enum class Screen : uint8_t { Nothing, None, Titel, Options, Maingame, Hiscore, Rocketlaunch, Modebend };
namespace screen {
using enum Screen;
}  // namespace screen

enum class Phase : uint8_t {
    Start, Start2, Move, Pause, Bustaline, Wrongline, Blockweg, Afterlinecrash, Gameover, Gameover2, Ende, Ende2
};
namespace phase {
using enum Phase;
}  // namespace phase

// In the order of ClearCounts and of the banners in config.txt.
enum class Clear : uint8_t { Single, Double, Triple, Fourer, Qdouble, Qtriple, Vendrix, Qm };
namespace clear {
using enum Clear;
inline constexpr int kCount = 8;
inline constexpr Clear Kinds[kCount] = {Single, Double, Triple, Fourer, Qdouble, Qtriple, Vendrix, Qm};
inline constexpr int Index(Clear kind) { return static_cast<int>(kind); }
}  // namespace clear

// The options screen's items, as HoveredItem names the one under the pointer.
enum class Item : uint8_t {
    None, Start, Fading, Borderline, Modea, Modeb, Modec, Level, High, Music, Gfxset,
    Iup, Idown, Ileft, Iright, Iturnleft, Iturnright, Ipause, Inext
};
namespace item {
using enum Item;
// The key-binding items, in BindingIndex order.
inline constexpr Item Bindings[8] = {Iup, Idown, Ileft, Iright, Iturnleft, Iturnright, Ipause, Inext};
}  // namespace item

// The game's word for each value ("titel", "afterlinecrash", "qdouble", "Iup").
const char* Name(Screen s);
const char* Name(Phase p);
const char* Name(Clear c);
const char* Name(Item i);

// The value a word names; nothing for a word that names none.
std::optional<Screen> ParseScreen(std::string_view name);
std::optional<Phase> ParsePhase(std::string_view name);
std::optional<Clear> ParseClear(std::string_view name);
std::optional<Item> ParseItem(std::string_view name);

// Written by name (test failures and reports read them).
std::ostream& operator<<(std::ostream& os, Screen s);
std::ostream& operator<<(std::ostream& os, Phase p);
std::ostream& operator<<(std::ostream& os, Clear c);
std::ostream& operator<<(std::ostream& os, Item i);

// Sound effect slots, in the order they are loaded.
namespace sfx {
enum Slot {
    Down, Gameover, Hit, Levelup, Line, Menu1, Menu2, Pause, Qm, Vendrix,
    Start, Fourer, Turnleft, Turnright, Wrong, Multi, Bmode, Gameover2, Ouh, Duese,
    Count
};
inline constexpr const char* Files[Count] = {
    "/sound/down.wav",     "/sound/gameover.wav", "/sound/hit.wav",      "/sound/levelup.wav",
    "/sound/line.wav",     "/sound/menu1.wav",    "/sound/menu2.wav",    "/sound/pause.wav",
    "/sound/qm.wav",       "/sound/vendrix.wav",  "/sound/start.wav",    "/sound/fourer.wav",
    "/sound/turnleft.wav", "/sound/turnright.wav", "/sound/wrong.wav",   "/sound/multi.wav",
    "/sound/bmode.wav",    "/sound/gameover2.wav", "/sound/ouh.wav",     "/sound/duese.wav",
};
}  // namespace sfx

}  // namespace vx
