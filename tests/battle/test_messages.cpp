/*
 * Follows battle messages from the wire to the game and back. SplitMessages cuts a received block
 * into the queue, Exchange trades blocks with the other side on certain ticks and moves the queue
 * on, and ChatStep turns keys into an outgoing text and shows an incoming one. They meet only in
 * the shared state, so the tests set the tick, the slots and the typed key by hand and then look
 * at the state or at the calls the scripted link has noted.
 */
#include <gtest/gtest.h>

#include "battle/battle_options.h"
#include "battle/messages.h"
#include "battle_fixture.h"

namespace vx::test {
namespace {

// Pops n messages in order. An empty queue gives "none", so n may be larger than the number of
// messages kept.
std::vector<std::string> Drain(BattleState& bt, int n) {
    std::vector<std::string> got;
    for (int i = 0; i < n; ++i) got.push_back(PopMessage(bt));
    return got;
}

TEST(SplitMessages, CutsAtEachSemicolonAndDropsAnUnclosedPiece) {
    struct Case {
        const char* block;
        // Lists one more than the block leaves in the queue, so the closing "none" shows that
        // nothing else was kept, "left over" included.
        std::vector<std::string> popped;
    };
    const Case cases[] = {
        {"none;opphigh0000;", {"none", "opphigh0000", "none"}},
        {"kaputt;attackq2", {"kaputt", "none"}},
        {"attackl1", {"none"}},
        {"", {"none"}},
        {";dobegin;", {"none", "dobegin", "none"}},  // an empty message reads as "none"
    };
    for (const Case& c : cases) {
        BattleState bt;
        bt.MessageQueue[1] = "left over";  // lost to the next block
        SplitMessages(bt, c.block);
        EXPECT_EQ(Drain(bt, static_cast<int>(c.popped.size())), c.popped) << c.block;
    }
}

TEST(SplitMessages, KeepsTwentyMessagesOfALongerBlock) {
    BattleState bt;
    std::string block;
    for (int i = 1; i <= 25; ++i) block += "m" + std::to_string(i) + ";";
    SplitMessages(bt, block);
    // One pop more than the twenty that are kept: m1 to m20 come out, m21 to m25 are lost, and the
    // 21st pop finds the queue empty.
    const auto got = Drain(bt, 21);
    EXPECT_EQ(got[0], "m1");
    EXPECT_EQ(got[19], "m20");
    EXPECT_EQ(got[20], "none");
}

TEST(Exchange, HostSendsFirstJoinerReceivesFirstOnTicksOneAndTwentyFive) {
    for (bool host : {true, false}) {
        BattleRig rig(host);
        ScriptLink link;
        link.incoming = {"none;opphigh0000;"};
        std::vector<std::string> expected;
        for (int tick = 1; tick <= 50; ++tick) {
            rig.st.frame.TickCount = tick;
            // A different message on each tick, so the text sent shows which tick's slot went out.
            rig.st.battle.OutSlot = "m" + std::to_string(tick);
            Exchange(rig.st, &link);
            if (tick == 1 || tick == 25) {
                const std::string send = "send m" + std::to_string(tick) + ";";
                // The two orders mirror each other: while one side sends, the other receives.
                if (host) {
                    expected.insert(expected.end(), {send, "receive"});
                } else {
                    expected.insert(expected.end(), {"receive", send});
                }
            }
            if (tick == 2) {
                // The block that came on tick 1 is taken one message per tick, "none" first, so
                // its second message is current on tick 2.
                EXPECT_EQ(rig.st.battle.CurrentMessage, "opphigh0000");
            }
        }
        EXPECT_EQ(link.calls, expected) << (host ? "host" : "joiner");
    }
}

// Frame-like ticks: OutSlot reset on 2 and 26, writes at given ticks; what goes out?
TEST(Exchange, TheLastWriteBeforeAnExchangeWinsTheSlot) {
    struct Write {
        int tick;
        const char* message;
    };
    struct Case {
        std::vector<Write> writes;
        std::string sentAt25;
    };
    const Case cases[] = {
        {{{3, "attackl12"}}, "attackl12;"},
        {{{2, "opphigh0000"}, {10, "attackq23"}}, "attackq23;"},
        {{}, "none;"},
        {{{24, "dobegin"}}, "dobegin;"},
    };
    for (const Case& c : cases) {
        BattleRig rig;
        ScriptLink link;
        for (int tick = 1; tick <= 25; ++tick) {
            rig.st.frame.TickCount = tick;
            // The reset comes before the writes, so a write on tick 2 itself survives it. In the
            // second case "opphigh0000" is written on tick 2, is replaced by "attackq23" on tick
            // 10 and never goes out.
            if (tick == 2 || tick == 26) rig.st.battle.OutSlot = "none";
            for (const Write& w : c.writes)
                if (w.tick == tick) rig.st.battle.OutSlot = w.message;
            Exchange(rig.st, &link);
        }
        // The rig is the host here and sends before it receives, so the exchange on tick 25 leaves
        // its send as the last call but one.
        EXPECT_EQ(link.calls.back(), "receive");
        EXPECT_EQ(link.calls[link.calls.size() - 2], "send " + c.sentAt25);
    }
}

TEST(Exchange, PendingChatTakesTheSlot) {
    BattleRig rig;
    ScriptLink link;
    rig.st.frame.TickCount = 25;
    rig.st.battle.OutSlot = "dobegin";
    rig.st.battle.PendingChat = "messagehi";
    Exchange(rig.st, &link);
    EXPECT_EQ(link.calls.front(), "send messagehi;");
    // Emptied once sent, so the same text does not take the slot again at the next exchange.
    EXPECT_TRUE(rig.st.battle.PendingChat.empty());
}

// Only the host picks the mode: the joiner follows it outside a running
// game, and nothing a joiner sends changes the host's.
TEST(Exchange, ModeMessagesAreTakenByTheJoinerOutsideAGame) {
    struct Case {
        bool host;
        Screen screen;
        // Mode A is 0 and mode C is 2. A row ending in 2, 0 follows both messages; one ending in
        // 0, 2 keeps the mode it had.
        int modeAfterModec, modeAfterModea;  // from mode A, then from mode C
    };
    const Case cases[] = {
        {false, screen::Options, 2, 0},
        {false, screen::Titel, 2, 0},
        {false, screen::Maingame, 0, 2},
        {true, screen::Options, 0, 2},
        {true, screen::Titel, 0, 2},
        {true, screen::Maingame, 0, 2},
    };
    for (const Case& c : cases) {
        // Each run starts from the mode the message would change, since a message naming the
        // present mode could not show whether it was followed.
        for (int from : {0, 2}) {
            BattleRig rig(c.host);
            ScriptLink link;
            link.incoming = {from == 0 ? "modec;" : "modea;"};
            rig.st.frame.ScreenState = c.screen;
            rig.st.game.Mode = from;
            rig.st.frame.TickCount = 1;
            Exchange(rig.st, &link);
            EXPECT_EQ(rig.st.game.Mode, from == 0 ? c.modeAfterModec : c.modeAfterModea)
                << (c.host ? "host on " : "joiner on ") << c.screen << " from mode " << from;
        }
    }
}

TEST(Exchange, OnePlayerOnlyAdvancesTheQueue) {
    BattleRig rig;
    rig.st.frame.BattleActive = 0;
    ScriptLink link;
    // Tick 1 is an exchange tick in a battle, so the empty call list is due to BattleActive being
    // 0 and not to the tick.
    rig.st.frame.TickCount = 1;
    // Slot 1 is the front of the queue, and a single call moves it into CurrentMessage.
    rig.st.battle.MessageQueue[1] = "kaputt";
    Exchange(rig.st, &link);
    EXPECT_TRUE(link.calls.empty());
    EXPECT_EQ(rig.st.battle.CurrentMessage, "kaputt");
}

TEST(Chat, TypingEditingAndSending) {
    const std::string t54(54, 'a'), t55(55, 'a');
    struct Case {
        std::string text;  // before the cursor
        char typed;
        std::string lineAfter;
        std::string pending;
    };
    // Room is judged before the key is added: 54 characters still take the two letters "AE" and
    // end at 56, while 55 take nothing more. Backspace on an empty line leaves just the cursor,
    // and Enter on one still queues a bare "message".
    const Case cases[] = {
        {t54, 'b', t54 + "b>", ""},
        {t55, 'b', t55 + ">", ""},  // the line is full
        {t54, char(222), t54 + "AE>", ""},
        {"ab", char(192), "abOE>", ""},
        {"ab", char(186), "abUE>", ""},
        {"ab", char(8), "a>", ""},
        {"", char(8), ">", ""},
        {"ab", char(13), ">", "messageab"},
        {"", char(13), ">", "message"},
        {"ab", ';', "ab>", ""},  // would end the message on the wire
    };
    for (const Case& c : cases) {
        BattleRig rig;
        rig.st.battle.ChatLine = c.text + ">";
        rig.st.input.TypedChar = std::string(1, c.typed);
        ChatStep(rig.st, rig.svc);
        EXPECT_EQ(rig.st.battle.ChatLine, c.lineAfter) << c.text << " + " << int(c.typed);
        EXPECT_EQ(rig.st.battle.PendingChat, c.pending);
        // The key is used up in every case, even when the line refuses it, so it cannot be typed
        // again on the next step.
        EXPECT_TRUE(rig.st.input.TypedChar.empty());
    }
}

TEST(Chat, AReceivedTextIsShownWithASound) {
    // The empty text matters too: a bare "message" still counts as a chat and plays the sound.
    for (std::string text : {"hello there", ""}) {
        BattleRig rig;
        rig.st.battle.CurrentMessage = "message" + text;
        ChatStep(rig.st, rig.svc);
        EXPECT_EQ(rig.st.battle.ReceivedChat, text);
        EXPECT_EQ(rig.Played(sfx::Menu2), 1);
    }
}

}  // namespace
}  // namespace vx::test
