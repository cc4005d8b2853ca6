/*
 * Turns the program's arguments into a CommandLine and answers those that end the run at once. A
 * single option table, bound to a CommandLine's fields, serves both parsing and the usage text, so
 * the two stay in step. The caller parses first, then hands the result to AnswerCommandLine and
 * starts the game only on -1.
 */
#include "app/command_line.h"

#include <cstdio>

#include "cli/options.h"
#include "vendrix_version.h"

namespace vx {

namespace {

// The program's options, read into `cl`.
cli::Options Options(const std::string& program, CommandLine& cl) {
    // The table writes into the fields of `cl` when it reads the arguments, so `cl` must still
    // exist then.
    cli::Options o(program, {program + " [OPTION]..."}, "A falling-block puzzle game for one player, or two over TCP.");
    o.Text("--data", cl.DataDir, "DIR", "read the game data (gfx, sound, music, keys.dat) from DIR")
        .Text("--replay", cl.ReplayFile, "FILE", "watch a recorded game")
        .Text("--watch", cl.WatchHost, "NAME", "watch the battle hosted on NAME, both sides")
        .Int("--position", cl.WatchPosition, 1, 99, "N", "--watch: the battle's port position (47)")
        .Flag("--version", cl.Version, "show the version and exit")
        .Footer("Saves (keys.cfg, hiscores.dat, hostname.dat) go to the program folder of a\n"
                "build or portable copy when it is writable, else (and for an installed copy)\n"
                "to $XDG_DATA_HOME/vendrix, by default ~/.local/share/vendrix.\n");
    return o;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    cli::Options o = Options("vendrix", cl);
    cl.Error = o.Read(args);
    cl.Help = o.HelpAsked();
    return cl;
}

CommandLine ParseCommandLine(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's own name, not an option.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseCommandLine(args);
}

std::string UsageText(const std::string& program) {
    // The table needs fields to bind to even when nothing is read into them.
    CommandLine unused;
    return Options(program, unused).Usage();
}

std::string VersionText() { return std::string("vendrix ") + VENDRIX_VERSION; }

int AnswerCommandLine(const CommandLine& cl, const std::string& program) {
    // Tested first, so a refused line gives status 2 even with --help on it.
    if (!cl.Error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), cl.Error.c_str(), UsageText(program).c_str());
        return 2;
    }
    if (cl.Help) {
        std::fputs(UsageText(program).c_str(), stdout);
        return 0;
    }
    if (cl.Version) {
        std::printf("%s\n", VersionText().c_str());
        return 0;
    }
    return -1;
}

}  // namespace vx
