/*
 * Checks how arguments become a CommandLine and how AnswerCommandLine turns that into text and a
 * status. The first test compares every parsed field over a table of argument lists, where a
 * refusal shows as a non-empty Error. The second captures both output streams, because the stream
 * a text goes to matters as much as its wording.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include "vendrix_version.h"

namespace vx {
namespace {

TEST(CommandLine, OptionsAndRefusals) {
    struct Case {
        std::vector<std::string> args;
        bool help, version;
        std::string data, replay;
        bool refused;
    } cases[] = {
        {{}, false, false, "", "", false},
        {{"--help"}, true, false, "", "", false},
        {{"-h"}, true, false, "", "", false},
        {{"--version"}, false, true, "", "", false},
        {{"--data", "/srv/sets"}, false, false, "/srv/sets", "", false},
        {{"--data=my sets"}, false, false, "my sets", "", false},
        {{"--replay", "a.rep", "--data", "d"}, false, false, "d", "a.rep", false},
        {{"--data"}, false, false, "", "", true},  // the value is missing
        {{"--data="}, false, false, "", "", true},
        {{"--fullscreen"}, false, false, "", "", true},
        {{"game.rep"}, false, false, "", "", true},  // no bare arguments
        {{"--helpme"}, false, false, "", "", true},
    };
    for (const Case& c : cases) {
        std::string line;
        // The joined arguments label each check, since all rows share the same lines of code.
        for (auto& a : c.args) line += a + " ";
        CommandLine cl = ParseCommandLine(c.args);
        EXPECT_EQ(cl.Help, c.help) << line;
        EXPECT_EQ(cl.Version, c.version) << line;
        EXPECT_EQ(cl.DataDir, c.data) << line;
        EXPECT_EQ(cl.ReplayFile, c.replay) << line;
        EXPECT_EQ(!cl.Error.empty(), c.refused) << line << cl.Error;
    }
}

TEST(CommandLine, AnswersAndExitStatus) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // 0 means answered, 2 refused, and -1 that no option asked for an answer, which a caller can
    // tell from both.
    EXPECT_EQ(AnswerCommandLine(ParseCommandLine({"--version"}), "vendrix"), 0);
    EXPECT_EQ(AnswerCommandLine(ParseCommandLine({"--help"}), "vendrix"), 0);
    EXPECT_EQ(AnswerCommandLine(ParseCommandLine({"--bogus"}), "vendrix"), 2);
    EXPECT_EQ(AnswerCommandLine(ParseCommandLine(std::vector<std::string>{}), "vendrix"), -1);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only at the very start, so the version must
    // open the output.
    EXPECT_EQ(out.rfind(std::string("vendrix ") + VENDRIX_VERSION + "\n", 0), 0u) << out;
    EXPECT_NE(out.find("--replay FILE    watch a recorded game"), std::string::npos);
    EXPECT_NE(err.find("\"--bogus\""), std::string::npos);
    EXPECT_NE(err.find("Usage: vendrix"), std::string::npos) << "the usage goes to stderr";
    // A refused option must leave no trace on stdout.
    EXPECT_EQ(out.find("--bogus"), std::string::npos);
}

}  // namespace
}  // namespace vx
