// The words of screens, phases, clear kinds and menu items are what traces,
// replay files and the simulator's reports carry: each value reads back as
// itself, and a word that names nothing is told apart rather than read as
// some value.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/names.h"

namespace vx {
namespace {

template <class E, class ParseFn>
void RoundTrips(E last, ParseFn parse) {
    std::set<std::string> seen;
    for (int i = 0; i <= static_cast<int>(last); ++i) {
        const E value = static_cast<E>(i);
        const std::string word = Name(value);
        EXPECT_TRUE(seen.insert(word).second) << "two values named " << word;
        EXPECT_EQ(parse(word), value) << word;
    }
}

TEST(Names, EveryValueReadsBackFromItsWord) {
    RoundTrips(Screen::Modebend, ParseScreen);
    RoundTrips(Phase::Ende2, ParsePhase);
    RoundTrips(Clear::Qm, ParseClear);
    RoundTrips(Item::Inext, ParseItem);
    EXPECT_STREQ(Name(screen::Titel), "titel");
    EXPECT_STREQ(Name(phase::Afterlinecrash), "afterlinecrash");
    EXPECT_STREQ(Name(clear::Kinds[6]), "vendrix");
}

TEST(Names, AWordThatNamesNothingIsUnknown) {
    for (const char* word : {"", "Titel", "titel ", "start3", "kaputt", "quad"}) {
        EXPECT_FALSE(ParseScreen(word).has_value()) << word;
        EXPECT_FALSE(ParsePhase(word).has_value()) << word;
        EXPECT_FALSE(ParseClear(word).has_value()) << word;
        EXPECT_FALSE(ParseItem(word).has_value()) << word;
    }
    // Each table reads only its own words.
    EXPECT_FALSE(ParsePhase("options").has_value());
    EXPECT_FALSE(ParseScreen("move").has_value());
    EXPECT_FALSE(ParseClear("start").has_value());
}

}  // namespace
}  // namespace vx
