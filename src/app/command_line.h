// The program's command line: what a player or a desktop entry may pass.
#pragma once

#include <string>
#include <vector>

namespace vx {

struct CommandLine {
    bool Help = false;
    bool Version = false;
    std::string DataDir;     // --data DIR: another data folder (graphics-set makers)
    std::string ReplayFile;  // --replay FILE: watch a recorded game
    std::string WatchHost;   // --watch NAME: watch the battle hosted on NAME
    int WatchPosition = 47;  // --position N: its port position
    std::string Error;       // why the line was refused; "" when it was not
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
CommandLine ParseCommandLine(int argc, char** argv);

// The usage text, for stdout on --help and stderr after a refused line.
std::string UsageText(const std::string& program);
// "vendrix 1.2.3".
std::string VersionText();

// What main does before anything else: prints help, version or the refusal
// and returns the exit status (0 or 2), or -1 when the program is to run.
int AnswerCommandLine(const CommandLine& cl, const std::string& program);

}  // namespace vx
