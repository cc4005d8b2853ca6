// The options screen ("options"): the mouse-driven main menu with its
// settings, the key capture, the start of a one-player game and quitting.
#pragma once

#include "core/hooks.h"
#include "core/services.h"
#include "core/state.h"

namespace vx {

// The menu items as HoveredItem names them.
namespace item {
inline constexpr const char* None = "none";
inline constexpr const char* Start = "start";
inline constexpr const char* Fading = "fading";
inline constexpr const char* Borderline = "borderline";
inline constexpr const char* Modea = "modea";
inline constexpr const char* Modeb = "modeb";
inline constexpr const char* Modec = "modec";
inline constexpr const char* Level = "level";
inline constexpr const char* High = "high";
inline constexpr const char* Music = "music";
inline constexpr const char* Gfxset = "gfxset";
// The key-binding items, in BindingIndex order.
inline constexpr const char* Bindings[kBindingCount] = {"Iup",        "Idown",      "Ileft",  "Iright",
                                                        "Iturnleft",  "Iturnright", "Ipause", "Inext"};
}  // namespace item

// Sets the options screen up (effects, title tune, pictures); the caller has
// set ScreenState to "none".
void Initoptions(State& st, Services& svc, GameHooks& hooks);
void OptionsTick(State& st, Services& svc, GameHooks& hooks);

// The item under (x, y) for this side of the game, "none" when there is none.
std::string ItemAt(const State& st, int x, int y);

}  // namespace vx
