/*
 * Feeds a HandshakeReader one read at a time and checks what it finds when texts are cut or run
 * together. Take reports what the new bytes complete, and Held shows the unfinished beginning kept
 * for the next read, so the order of the reads matters. The reader is built with a repeatable text
 * and a last text, or with the repeatable one alone.
 */
#include <gtest/gtest.h>

#include "battle/battle_net.h"
#include "battle/handshake_text.h"

namespace vx::test {
namespace {

// What the joiner's reader makes of a series of reads.
TEST(HandshakeReader, MatchesTextsAcrossReadsAndDropsWhatCannotBelong) {
    const std::string g = kGreeting;
    struct Read {
        std::string bytes;
        // `repeats` counts the copies of the first text completed by this read, and `last` tells
        // whether the second was. `after` is what follows the second text, and `held` is what the
        // reader keeps once the read is done.
        int repeats;
        bool last;
        std::string after, held;
    };
    struct Case {
        const char* name;
        std::vector<Read> reads;
    };
    const Case cases[] = {
        {"greetings run together", {{g + g + g, 3, false, "", ""}}},
        {"a greeting in two", {{"VENDRIX-H", 0, false, "", "VENDRIX-H"}, {"OST-01", 1, false, "", ""}}},
        {"a greeting and the start of the next",
         {{g + "VEN", 1, false, "", "VEN"}, {"DRIX-HOST-01", 1, false, "", ""}}},
        {"the start in two after greetings",
         {{g + g + "Initi", 2, false, "", "Initi"}, {"alize", 0, true, "", ""}}},
        {"the start with battle bytes behind it", {{"Initialize" "none;", 0, true, "none;", ""}}},
        {"bytes that belong to neither text spoil the read",
         {{g + "VENDRIX-JOIN-01", 0, false, "", ""}, {g, 1, false, "", ""}}},
        {"a held beginning that goes wrong is dropped",
         {{"VENDRIX-HO", 0, false, "", "VENDRIX-HO"}, {"xx", 0, false, "", ""}, {"ST-01", 0, false, "", ""}}},
        {"nothing arrived keeps what is held", {{"Ini", 0, false, "", "Ini"}, {"", 0, false, "", "Ini"}}},
    };
    for (const Case& c : cases) {
        // One reader serves all reads of a case: "VEN" held from the first read and "DRIX-HOST-01"
        // in the second make one greeting.
        HandshakeReader reader(kGreeting, kInitialize);
        int n = 0;
        for (const Read& r : c.reads) {
            const auto got = reader.Take(r.bytes);
            ++n;
            EXPECT_EQ(got.repeats, r.repeats) << c.name << ", read " << n;
            EXPECT_EQ(got.last, r.last) << c.name << ", read " << n;
            EXPECT_EQ(got.after, r.after) << c.name << ", read " << n;
            EXPECT_EQ(reader.Held(), r.held) << c.name << ", read " << n;
        }
    }
}

TEST(HandshakeReader, HoldsLessThanTheTextItWaitsFor) {
    HandshakeReader reader(kAnswer);
    const std::string answer = kAnswer;
    // Stops one character short of the whole answer. Each read adds one character to what is held,
    // and the last character, sent below, completes the text and empties it.
    for (std::size_t i = 0; i + 1 < answer.size(); ++i) {
        EXPECT_EQ(reader.Take(answer.substr(i, 1)).repeats, 0);
        EXPECT_EQ(reader.Held(), answer.substr(0, i + 1));
    }
    EXPECT_EQ(reader.Take(answer.substr(answer.size() - 1)).repeats, 1);
    EXPECT_EQ(reader.Held(), "");
    // Without a last text, that text's beginning is junk here.
    EXPECT_EQ(reader.Take("Init").repeats, 0);
    EXPECT_EQ(reader.Held(), "");
}

}  // namespace
}  // namespace vx::test
