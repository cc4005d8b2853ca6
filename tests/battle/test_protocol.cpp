/*
 * Checks the battle messages from three sides: the message table against PROTOCOL.md, the writer
 * against the reader, and match events against the text left for the opponent. The table is the
 * common reference, compared with the document in both directions and asked again for the length
 * of each written text. Reading is tested apart from writing with malformed texts, because a text
 * can have a known word and still be badly formed. The last test starts from a fresh rig for each
 * event and looks at what ends up in the out slot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "battle/messages.h"
#include "battle/protocol.h"
#include "battle_fixture.h"

namespace vx::test {
namespace {

using WordAndLength = std::pair<std::string, std::string>;

// The rows of PROTOCOL.md's battle message tables (those headed
// "| message | length |"): each word of the first column with the row's
// length.
std::vector<WordAndLength> DocumentedMessages() {
    // A file that cannot be opened gives no lines and so an empty list, which the caller has to
    // check for.
    std::ifstream in(std::string(VX_SOURCE_DIR) + "/PROTOCOL.md");
    std::vector<WordAndLength> found;
    const std::regex word("`([^`]+)`");
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        // A line without a leading bar ends the table, so rows of other tables are passed over
        // until the next matching heading.
        if (!line.starts_with("|")) {
            inTable = false;
            continue;
        }
        if (line.starts_with("| message | length |")) inTable = true;
        if (!inTable) continue;
        std::vector<std::string> cells;
        // Dropping the leading bar makes the first column cell 0. A row "| `a` `b` | 9 |" then
        // yields the pairs (a, 9) and (b, 9).
        std::stringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) cells.push_back(cell);
        if (cells.size() < 2 || cells[0].find('`') == std::string::npos) continue;  // header, rule
        std::string length = cells[1];
        // Spaces go from inside the length too, so "1 .. 5" and "1..5" compare equal.
        length.erase(std::remove(length.begin(), length.end(), ' '), length.end());
        for (std::sregex_iterator m(cells[0].begin(), cells[0].end(), word), end; m != end; ++m)
            found.push_back({(*m)[1], length});
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(Protocol, TheDocumentedCatalogueIsTheTable) {
    std::vector<WordAndLength> table;
    for (const MessageSpec& spec : kMessageTable) table.push_back({std::string(spec.word), std::string(spec.length)});
    // Both lists have to be sorted for the binary searches below. They look for word and length
    // together, so a word listed with a different length counts as missing.
    std::sort(table.begin(), table.end());
    const std::vector<WordAndLength> documented = DocumentedMessages();
    ASSERT_FALSE(documented.empty()) << "no catalogue found in PROTOCOL.md";
    for (const auto& [w, len] : table)
        EXPECT_TRUE(std::binary_search(documented.begin(), documented.end(), WordAndLength{w, len}))
            << w << " (" << len << ") is not in PROTOCOL.md";
    for (const auto& [w, len] : documented)
        EXPECT_TRUE(std::binary_search(table.begin(), table.end(), WordAndLength{w, len}))
            << w << " (" << len << ") is documented but not in the table";
}

// Every entry writes what it reads, at the length the catalogue gives.
TEST(Protocol, WhatIsWrittenReadsBackAsTheSameMessage) {
    // Pieces are numbered from 1, so the array has one place more than the sequence and place 0
    // stays zero. The values run 2, 3 up to 7, then 1, and repeat.
    std::array<int8_t, kSequenceLength + 1> sequence{};
    for (int i = 1; i <= kSequenceLength; ++i) sequence[i] = static_cast<int8_t>(i % 7 + 1);
    const Message written[] = {
        PlainMessage(MessageKind::None),        PlainMessage(MessageKind::Dobegin),
        MultistonesMessage(sequence),           PlainMessage(MessageKind::Modea),
        PlainMessage(MessageKind::Modec),       ChatMessage(std::string(56, 'z')),
        AttackMessage(false, 3, 4),             AttackMessage(true, 6, 1),
        HeightsMessage(0, {10, 0, 9, 3}),       HeightsMessage(2, {20, 0, 0, 0}),
        PlainMessage(MessageKind::Kaputt),      WatchKeyMessage("0123456789abcdef0123456789abcdef"),
    };
    for (const Message& m : written) {
        const std::string text = WriteMessage(m);
        const Message back = ReadMessage(text);
        EXPECT_TRUE(back.wellFormed) << text;
        EXPECT_EQ(back.kind, m.kind) << text;
        EXPECT_EQ(back.lines, m.lines) << text;
        EXPECT_EQ(back.direction, m.direction) << text;
        EXPECT_EQ(back.heights, m.heights) << text;
        EXPECT_EQ(back.text, m.text) << text;
        EXPECT_EQ(back.pieces, m.pieces) << text;
        // Writing the message that was read must give the same text again, which also covers
        // anything the field checks above leave out.
        EXPECT_EQ(WriteMessage(back), text);
        // The result is used without a check for the end, so every kind in `written` needs an
        // entry in the table.
        const auto& spec = *std::find_if(kMessageTable.begin(), kMessageTable.end(),
                                         [&](const MessageSpec& s) { return s.kind == m.kind; });
        // A length with ".." is a range and is not compared. A fixed one must equal the size in
        // decimal: "attackl34" has nine characters, so "9".
        if (spec.length.find("..") == std::string_view::npos) {
            EXPECT_EQ(std::to_string(text.size()), spec.length);
        }
    }
    EXPECT_EQ(WriteMessage(HeightsMessage(2, {7, 0, 0, 0})), "opphigh07");
    // Here each height takes one character, with x for ten; in the line above, the single height 7
    // takes two digits.
    EXPECT_EQ(WriteMessage(HeightsMessage(0, {10, 1, 0, 10})), "opphighx10x");
    EXPECT_EQ(WriteMessage(AttackMessage(false, 1, 2)), "attackl12");
    EXPECT_EQ(WriteMessage(Message{}), "");
}

TEST(Protocol, ReadingSortsTextsByWordAndCheck) {
    struct Case {
        const char* text;
        MessageKind kind;
        bool wellFormed;
    };
    // The word at the start decides the kind and the rest decides whether it is well formed:
    // "nonesuch" is still None but malformed, while "modeb" matches no word and is Unknown.
    const Case cases[] = {
        {"none", MessageKind::None, true},
        {"nonesuch", MessageKind::None, false},
        {"dobegin ", MessageKind::Dobegin, false},
        {"multistones1234", MessageKind::Multistones, false},
        {"modeb", MessageKind::Unknown, false},
        {"message", MessageKind::Chat, true},  // an empty chat line
        {"attackl04", MessageKind::AttackLine, true},
        {"attackl15", MessageKind::AttackLine, false},
        {"attackq2", MessageKind::AttackCross, false},
        {"attackx11", MessageKind::Unknown, false},
        {"opphigh0x00", MessageKind::ArmHeights, true},
        {"opphigh21", MessageKind::ArmHeights, false},  // no well is that high; the first of the word's entries
        {"opphigh123", MessageKind::ArmHeights, false},
        {"kaputt!", MessageKind::Kaputt, false},
        {"watchkey0123456789ABCDEF0123456789abcdef", MessageKind::WatchKey, false},
        {"", MessageKind::Unknown, false},
    };
    for (const Case& c : cases) {
        const Message m = ReadMessage(c.text);
        EXPECT_EQ(m.kind, c.kind) << c.text;
        EXPECT_EQ(m.wellFormed, c.wellFormed) << c.text;
    }
    EXPECT_EQ(ReadMessage("message" + std::string(1200, 'q')).text.size(), kChatShownMax);
    EXPECT_EQ(AttackLinesOf("attackq64"), 6);
    // A cross attack without its last digit counts as no lines, as does a message that is no
    // attack.
    EXPECT_EQ(AttackLinesOf("attackq6"), 0);
    EXPECT_EQ(AttackLinesOf("opphigh0000"), 0);
}

// What the match raises, as the opponent receives it.
TEST(MatchEvents, BecomeTheirMessagesInTheOutSlot) {
    struct Case {
        MatchEvent event;
        bool battle, host;
        const char* slot;  // "(kept)": left as it was
    };
    const Case cases[] = {
        {{MatchEvent::SendPeriodStarts}, false, true, "none"},
        {{MatchEvent::SendPeriodStarts}, true, false, "none"},
        {{MatchEvent::LinesCleared, 0, 3}, true, true, "(kept)"},  // a single sends nothing
        {{MatchEvent::LinesCleared, 2, 3}, true, true, "attackl23"},
        {{MatchEvent::LinesCleared, 7, 1}, true, false, "attackq61"},
        {{MatchEvent::GameLost}, true, false, "kaputt"},
        {{MatchEvent::ModeChosen, 2}, true, true, "modec"},
        {{MatchEvent::ModeChosen, 0}, true, true, "modea"},
        {{MatchEvent::ModeChosen, 1}, true, true, "(kept)"},  // mode B is not offered in a battle
        {{MatchEvent::ModeChosen, 2}, true, false, "(kept)"},  // only the host picks
        {{MatchEvent::ModeChosen, 2}, false, true, "(kept)"},
    };
    for (const Case& c : cases) {
        BattleRig rig(c.host);
        rig.st.frame.BattleActive = c.battle;
        // The marker tells an untouched slot from one that was set to "none".
        rig.st.battle.OutSlot = "(kept)";
        WriteMatchEvent(rig.st, c.event);
        EXPECT_EQ(rig.st.battle.OutSlot, c.slot) << int(c.event.what) << " " << c.event.value;
    }
}

}  // namespace
}  // namespace vx::test
