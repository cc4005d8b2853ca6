// The command-line reader every program uses: both value forms, a refusal
// for every kind of bad word, the help on stdout.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vx::cli {
namespace {

// The starting values are what the table below expects for an option that is not given, which is
// why count is 3 in the cases that do not set it.
struct Read {
    bool fast = false;
    std::string name;
    int count = 3;
    double speed = 1;
    std::string mode;
    std::vector<std::string> files;
};

// The parser writes straight into r, so r must outlive the object returned here. The operand
// limits 1 and 2 give both ends to test: no word is a missing FILE, a third one is unexpected.
Options Sample(Read& r) {
    Options o("prog", {"prog [OPTION]... FILE..."}, "Does things.");
    o.Flag("--fast", r.fast, "go fast")
        .Text("--name", r.name, "NAME", "a name")
        .Int("--count", r.count, 1, 9, "N", "how many")
        .Real("--speed", r.speed, 0.5, 4, "F", "how fast")
        .Choice("--mode", r.mode, {"a", "c"}, "a mode")
        .Operands(r.files, "FILE", 1, 2);
    return o;
}

TEST(Options, TakesBothFormsAndRefusesWithAReason) {
    const struct {
        std::vector<std::string> args;
        const char* refusal;  // "" when taken
        int count;
        std::string name;
    } cases[] = {
        {{"--count", "4", "f"}, "", 4, ""},
        {{"--count=4", "f"}, "", 4, ""},
        {{"f", "--name", "x y", "g"}, "", 3, "x y"},
        {{"--name=a=b", "f"}, "", 3, "a=b"},
        {{"--", "--fast"}, "", 3, ""},  // after "--" every word is an operand
        {{"--count", "f"}, "--count takes a whole number from 1 to 9, not \"f\"", 3, ""},
        {{"--count=10", "f"}, "--count takes a whole number from 1 to 9", 3, ""},
        {{"--count=", "f"}, "--count needs a value", 3, ""},
        {{"f", "--count"}, "--count needs a value", 3, ""},
        {{"--fast=1", "f"}, "--fast takes no value", 3, ""},
        {{"--speed", "9", "f"}, "--speed takes a number from 0.5 to 4", 3, ""},
        {{"--speed", "nan", "f"}, "--speed takes a number", 3, ""},
        {{"--mode", "b", "f"}, "--mode takes one of a|c", 3, ""},
        {{"--slow", "f"}, "unknown option \"--slow\"", 3, ""},
        {{"--slow=3", "f"}, "unknown option \"--slow\"", 3, ""},
        {{"-x", "f"}, "unknown option \"-x\"", 3, ""},
        {{}, "missing FILE", 3, ""},
        {{"f", "g", "h"}, "unexpected argument \"h\"", 3, ""},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        Read r;
        Options o = Sample(r);
        const std::string why = o.Read(c.args);
        // The count and name columns matter only for an accepted line; in a refused case they are
        // fillers.
        if (*c.refusal == '\0') {
            EXPECT_EQ(why, "") << line;
            EXPECT_EQ(r.count, c.count) << line;
            EXPECT_EQ(r.name, c.name) << line;
        } else {
            // A search that may match only at position 0 is a prefix test, so the table can hold
            // just the start of a message, as the "nan" case does.
            EXPECT_EQ(why.rfind(c.refusal, 0), 0u) << line << "-> " << why;
        }
    }
}

// Parse returns -1 when the program should go on, 0 once the help is printed and 2 for a refusal.
// The last case shows that a bad word after --help still wins over the help.
TEST(Options, AnswersHelpAndRefusalsWithTheirStatus) {
    const struct {
        std::vector<const char*> argv;
        int status;
        bool toOut, toErr;
    } cases[] = {
        {{"prog", "f"}, -1, false, false},
        {{"prog", "--help"}, 0, true, false},  // no operand needed for the help
        {{"prog", "-h", "f"}, 0, true, false},
        {{"prog", "--count", "0", "f"}, 2, false, true},
        {{"prog", "--help", "--bogus"}, 2, false, true},
    };
    for (const auto& c : cases) {
        Read r;
        Options o = Sample(r);
        std::ostringstream out, err;
        // Unlike the argv of main, this array has no null pointer after the last word, so Parse
        // has to go by the count it is given.
        std::vector<char*> argv;
        for (const char* a : c.argv) argv.push_back(const_cast<char*>(a));
        EXPECT_EQ(o.Parse(static_cast<int>(argv.size()), argv.data(), out, err), c.status) << c.argv[1];
        EXPECT_EQ(!out.str().empty(), c.toOut) << c.argv[1];
        EXPECT_EQ(!err.str().empty(), c.toErr) << c.argv[1];
        if (c.toOut) {
            // The whole line is compared with its padding, so moving the column of the help texts
            // fails here.
            EXPECT_NE(out.str().find("  --count N      how many\n"), std::string::npos) << out.str();
        }
        if (c.toErr) {
            EXPECT_EQ(err.str().rfind("prog: ", 0), 0u) << err.str();
            EXPECT_NE(err.str().find("Usage: prog [OPTION]... FILE...\n"), std::string::npos) << err.str();
        }
    }
}

}  // namespace
}  // namespace vx::cli
