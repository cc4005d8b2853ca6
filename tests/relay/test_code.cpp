/*
 * Checks the relay's room codes in three steps: bytes turn into eight symbols, a player's spelling
 * turns back into that form or is refused, and random bytes give codes that do not repeat.
 */
#include <gtest/gtest.h>

#include <set>

#include "relay/code.h"

namespace vx::relay {
namespace {

TEST(RelayCode, FortyBitsBecomeEightSymbolsHighBitsFirst) {
    EXPECT_EQ(CodeFromBytes({0, 0, 0, 0, 0}), "00000000");
    // Five set bits are 31, the last symbol, so Z ends the alphabet.
    EXPECT_EQ(CodeFromBytes({0xff, 0xff, 0xff, 0xff, 0xff}), "ZZZZZZZZ");
    // 0x0000000001: the last symbol; 0x8000000000: 10000b in the first.
    EXPECT_EQ(CodeFromBytes({0, 0, 0, 0, 1}), "00000001");
    EXPECT_EQ(CodeFromBytes({0x80, 0, 0, 0, 0}), "G0000000");
    // The alphabet has none of the look-alikes.
    for (char c : CodeFromBytes({0x01, 0x23, 0x45, 0x67, 0x89})) EXPECT_EQ(std::string("ILOU").find(c), std::string::npos);
}

// Case, spaces and dashes drop out, and look-alikes are mapped: OIL0-1234 gives 01101234. A wrong
// length, a U, an underscore or a newline is refused.
TEST(RelayCode, WhatPlayersTypeIsForgiven) {
    struct Case {
        const char* typed;
        const char* code;  // nullptr: refused
    } cases[] = {
        {"7K3M-9QXD", "7K3M9QXD"},  {"7k3m9qxd", "7K3M9QXD"},  {" 7K3M 9QXD ", "7K3M9QXD"},
        {"OIL0-1234", "01101234"},  {"7K3M9QX", nullptr},     {"7K3M9QXDD", nullptr},
        {"7K3M-9QXU", nullptr},     {"7K3M_9QXD", nullptr},   {"", nullptr},
        {"7K3M\n9QXD", nullptr},    {"------------------------------------", nullptr},
    };
    for (const Case& c : cases) {
        const auto got = NormalizeCode(c.typed);
        if (c.code)
            EXPECT_EQ(got.value_or("(refused)"), c.code) << c.typed;
        else
            EXPECT_FALSE(got) << c.typed;
    }
    EXPECT_EQ(DisplayCode("7K3M9QXD"), "7K3M-9QXD");
}

TEST(RelayCode, TheKernelsRandomnessGivesDistinctCodes) {
    std::set<std::string> seen;
    // Among 2^40 codes, 200 draws practically cannot collide, so a repeat means poor randomness.
    for (int i = 0; i < 200; ++i) {
        std::array<uint8_t, 5> b{};
        ASSERT_TRUE(SecureRandom(b.data(), b.size()));
        seen.insert(CodeFromBytes(b));
    }
    EXPECT_EQ(seen.size(), 200u);
}

}  // namespace
}  // namespace vx::relay
