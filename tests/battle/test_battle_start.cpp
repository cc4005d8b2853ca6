/*
 * Checks how two players get from the options screen into a battle with the same piece sequence. A
 * waiting player keeps sending "dobegin"; on an answer BattleOptionsStep resets the battle state,
 * starts the game and sends the sequence as "multistones" plus a thousand digits. TakeMultistones
 * is the receiving end, which only a joiner uses, and MultistonesReceived links the two: once it
 * is set, the start keeps the sequence instead of drawing one.
 */
#include <gtest/gtest.h>

#include "battle/battle_options.h"
#include "battle_fixture.h"

namespace vx::test {
namespace {

// The sequence is counted from 1, so index 0 is left out. Kinds are 1 to 7, which makes each a
// single digit.
std::string Digits(const BattleState& bt) {
    std::string s;
    for (int i = 1; i <= 1000; ++i) s.push_back(char('0' + bt.PieceSequence[i]));
    return s;
}

// A player waiting on a fully faded-in options screen, with heights and a sequence index left from
// an earlier game, so that the start is seen to reset them.
struct WaitingRig : BattleRig {
    explicit WaitingRig(bool host) : BattleRig(host) {
        st.battle.ReadyState = Ready::Waiting;
        st.menu.OptionsActive = 1;
        st.frame.FadeLevel = 255;
        st.frame.TickCount = 7;
        st.battle.OppHeightTop = st.battle.OppHeightLeft = 5;
        st.battle.SequenceIndex = 300;
    }
};

TEST(BattleStart, AWaitingPlayerStartsOnDobeginOrAHeightMessage) {
    for (const char* msg : {"dobegin", "opphigh3000"}) {
        WaitingRig rig(true);
        rig.st.battle.CurrentMessage = msg;
        BattleOptionsStep(rig.st, rig.svc);
        const BattleState& bt = rig.st.battle;
        EXPECT_EQ(bt.ReadyState, Ready::None) << msg;
        EXPECT_EQ(rig.st.menu.OptionsActive, 0);
        EXPECT_EQ(rig.st.frame.FadeLevel, 255);
        EXPECT_EQ(bt.SequenceIndex, 1);
        // The heights are zero even after "opphigh3000": that message serves as a sign that the
        // opponent is already playing, and its 3 is not kept.
        EXPECT_EQ(bt.OppHeightTop + bt.OppHeightLeft, 0);
        EXPECT_EQ(rig.Played(sfx::Start), 1);
        const std::string digits = Digits(bt);
        EXPECT_EQ(digits.find_first_not_of("1234567"), std::string::npos);
        // Looks for a digit that differs from the first one, which a sequence filled with one
        // value would not have.
        EXPECT_NE(digits.find_first_not_of(digits[0]), std::string::npos);  // drawn, not the initial ones
        EXPECT_EQ(bt.OutSlot, "multistones" + digits);
    }
}

TEST(BattleStart, WaitingWithoutAnswerKeepsAskingAndAFadingJoinerToo) {
    WaitingRig rig(false);
    rig.st.battle.CurrentMessage = "none";
    BattleOptionsStep(rig.st, rig.svc);
    EXPECT_EQ(rig.st.battle.ReadyState, Ready::Waiting);
    EXPECT_EQ(rig.st.battle.OutSlot, "dobegin");

    // A joiner past its start fade waits for the host's sequence.
    BattleRig fading(false);
    fading.st.menu.OptionsActive = 0;
    fading.st.frame.FadeLevel = 45;
    BattleOptionsStep(fading.st, fading.svc);
    EXPECT_EQ(fading.st.battle.OutSlot, "dobegin");
}

TEST(BattleStart, AJoinerHoldingTheHostSequenceKeepsIt) {
    WaitingRig rig(false);
    // Gives 2, 3, 4, 5, 6, 7, 1 and so on, a known pattern that a fresh draw would not repeat.
    for (int i = 1; i <= 1000; ++i) rig.st.battle.PieceSequence[i] = int8_t(1 + i % 7);
    const std::string host = Digits(rig.st.battle);
    rig.st.battle.MultistonesReceived = 1;
    rig.st.battle.CurrentMessage = "dobegin";
    BattleOptionsStep(rig.st, rig.svc);
    EXPECT_EQ(Digits(rig.st.battle), host);
    EXPECT_EQ(rig.st.battle.OutSlot, "multistones" + host);
}

// A "dobegin" is remembered when it comes, here on tick 30, but OpponentReady changes only on tick
// 50. The next round brings none, so its tick 50 sets the flag back to 0.
TEST(BattleStart, OpponentReadyIsTheDobeginOfTheLastSecond) {
    BattleRig rig;
    rig.st.menu.OptionsActive = 1;
    rig.st.frame.FadeLevel = 255;
    auto tick = [&](int t, const char* msg) {
        rig.st.frame.TickCount = t;
        rig.st.battle.CurrentMessage = msg;
        BattleOptionsStep(rig.st, rig.svc);
    };
    tick(1, "none");
    tick(30, "dobegin");
    EXPECT_EQ(rig.st.battle.OpponentReady, 0);
    tick(50, "none");
    EXPECT_EQ(rig.st.battle.OpponentReady, 1);
    tick(1, "none");
    tick(50, "none");
    EXPECT_EQ(rig.st.battle.OpponentReady, 0);
}

TEST(TakeMultistones, TheJoinerTakesAWellFormedSequence) {
    BattleRig rig(false);
    std::string digits;
    for (int i = 1; i <= 1000; ++i) digits.push_back(char('1' + (i * 3) % 7));
    rig.st.battle.CurrentMessage = "multistones" + digits;
    TakeMultistones(rig.st);
    EXPECT_EQ(Digits(rig.st.battle), digits);
    EXPECT_EQ(rig.st.battle.MultistonesReceived, 1);

    BattleRig host(true);
    host.st.battle.CurrentMessage = "multistones" + digits;
    TakeMultistones(host.st);
    EXPECT_EQ(host.st.battle.MultistonesReceived, 0);
}

TEST(TakeMultistones, AMalformedSequenceChangesNothing) {
    const std::string good(1000, '4');
    const std::string bad[] = {
        "multistones" + good.substr(1),        // one kind short
        "multistones" + good + "4",            // one too many
        "multistones" + good.substr(1) + "0",  // kind 0
        "multistones" + good.substr(1) + "8",  // kind 8
        "multistones" + good.substr(1) + "a",
        "multistones",
    };
    for (const std::string& msg : bad) {
        BattleRig rig(false);
        rig.st.battle.CurrentMessage = msg;
        TakeMultistones(rig.st);
        EXPECT_EQ(rig.st.battle.MultistonesReceived, 0) << msg.size();
        // Three of the messages go wrong only at the last digit, so a 0 in the first place shows
        // that the whole message is checked before anything is stored.
        EXPECT_EQ(rig.st.battle.PieceSequence[1], 0);
    }
}

}  // namespace
}  // namespace vx::test
