/*
 * Checks the battle trace in two ways: how it reports a file it cannot open, and the exact text it
 * writes over three ticks. The second test changes the game state by hand between calls to
 * AfterTick, so that each line comes from a difference between ticks or from a message.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "battle/trace.h"
#include "battle_fixture.h"

namespace vx::test {
namespace {

TEST(Trace, AFileThatCannotBeWrittenSaysWhy) {
    std::string problem;
    EXPECT_FALSE(BattleTrace::Open("/nonexistent-folder/trace.txt", &problem));
    EXPECT_NE(problem.find("\"/nonexistent-folder/trace.txt\": No such file or directory"), std::string::npos)
        << problem;
    ::setenv("VENDRIX_TRACE", "/nonexistent-folder/trace.txt", 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(BattleTrace::FromEnvironment());
    ::unsetenv("VENDRIX_TRACE");
    EXPECT_FALSE(BattleTrace::FromEnvironment());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("/nonexistent-folder/trace.txt"), std::string::npos) << said;
    // The first line break must be the last character, which rules out a second line.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line, and none when no trace is asked for: " << said;
}

TEST(Trace, RecordsScreensThePointerMessagesAndThePiecesTaken) {
    const std::string path = "/tmp/vendrix-trace-" + std::to_string(::getpid()) + ".txt";
    {
        // The trace is destroyed at the end of this block, before the file is read back.
        auto trace = BattleTrace::Open(path);
        ASSERT_TRUE(trace);
        BattleRig rig;
        State& st = rig.st;
        // Place i holds 1 + i % 7, so 995, 996 and 1 hold 2, 3 and 2, the values in the expected
        // piece lines.
        for (int i = 1; i <= 1000; ++i) st.battle.PieceSequence[i] = int8_t(1 + i % 7);
        st.frame.ScreenState = screen::Options;
        st.battle.SequenceIndex = 400;
        trace->AfterTick(st);
        st.battle.SequenceIndex = 995;  // set back by the options screen: nothing taken
        st.menu.MouseX = 50;
        trace->AfterTick(st);
        st.frame.ScreenState = screen::Maingame;
        st.battle.SequenceIndex = 2;  // the game took 995, 996 and 1
        st.battle.SentThisTick = true;
        st.battle.LastSent = "dobegin";
        st.battle.CurrentMessage = "opphigh0000";
        trace->AfterTick(st);
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    ::unlink(path.c_str());
    EXPECT_EQ(text.str(),
              "screen options\npointer 10 10\npointer 50 10\n"
              "screen maingame\nsent dobegin\nrecv opphigh0000\n"
              "piece 995 2\npiece 996 3\npiece 1 2\n");
}

}  // namespace
}  // namespace vx::test
