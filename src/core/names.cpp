/*
 * Converts the game's enums to words and back through one array per enum, indexed by the
 * enumerator's value. Name reads the array directly and Parse searches the same one, so the two
 * directions cannot disagree. Each array must keep the order of its enum in names.h, and changing
 * a word also changes what the parsers accept.
 */
#include "core/names.h"

#include <iterator>
#include <ostream>

namespace vx {

namespace {

constexpr const char* kScreenNames[] = {"nothing", "none",     "titel",        "options",
                                        "maingame", "hiscore", "rocketlaunch", "modebend"};
constexpr const char* kPhaseNames[] = {"start",    "start2",         "move",     "pause",     "bustaline", "wrongline",
                                       "blockweg", "afterlinecrash", "gameover", "gameover2", "ende",      "ende2"};
constexpr const char* kClearNames[] = {"single", "double", "triple", "fourer", "qdouble", "qtriple", "vendrix", "qm"};
constexpr const char* kItemNames[] = {"none",  "start", "fading", "borderline", "modea",     "modeb",      "modec",
                                      "level", "high",  "music",  "gfxset",     "Iup",       "Idown",      "Ileft",
                                      "Iright", "Iturnleft", "Iturnright", "Ipause", "Inext"};

// These catch a missing or extra word, but not two swapped ones. Modebend is 7, so eight words are
// needed; an enumerator added after the last one must take its place here.
static_assert(std::size(kScreenNames) == static_cast<size_t>(Screen::Modebend) + 1);
static_assert(std::size(kPhaseNames) == static_cast<size_t>(Phase::Ende2) + 1);
static_assert(std::size(kClearNames) == clear::kCount);
static_assert(std::size(kItemNames) == static_cast<size_t>(Item::Inext) + 1);

// The match is exact, including case: "pause" is found at index 3 and becomes Phase::Pause, while
// "Pause" gives nullopt.
template <class E, size_t N>
std::optional<E> Parse(const char* const (&names)[N], std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace

// The index is not checked, so the value must be a declared enumerator. The text is static and
// needs no freeing.
const char* Name(Screen s) { return kScreenNames[static_cast<size_t>(s)]; }
const char* Name(Phase p) { return kPhaseNames[static_cast<size_t>(p)]; }
const char* Name(Clear c) { return kClearNames[static_cast<size_t>(c)]; }
const char* Name(Item i) { return kItemNames[static_cast<size_t>(i)]; }

std::optional<Screen> ParseScreen(std::string_view name) { return Parse<Screen>(kScreenNames, name); }
std::optional<Phase> ParsePhase(std::string_view name) { return Parse<Phase>(kPhaseNames, name); }
std::optional<Clear> ParseClear(std::string_view name) { return Parse<Clear>(kClearNames, name); }
std::optional<Item> ParseItem(std::string_view name) { return Parse<Item>(kItemNames, name); }

std::ostream& operator<<(std::ostream& os, Screen s) { return os << Name(s); }
std::ostream& operator<<(std::ostream& os, Phase p) { return os << Name(p); }
std::ostream& operator<<(std::ostream& os, Clear c) { return os << Name(c); }
std::ostream& operator<<(std::ostream& os, Item i) { return os << Name(i); }

}  // namespace vx
