#include "app/command_line.h"

#include <cstdio>

#include "vendrix_version.h"

namespace vx {

namespace {

// Both "--opt VALUE" and "--opt=VALUE"; false when the option is not `name`.
bool TakeValue(const std::vector<std::string>& args, size_t& i, const std::string& name,
               std::string& value, std::string& error) {
    const std::string& a = args[i];
    if (a == name) {
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = name + " needs a value";
            return true;
        }
        value = args[++i];
        return true;
    }
    if (a.rfind(name + "=", 0) == 0) {
        value = a.substr(name.size() + 1);
        if (value.empty()) error = name + " needs a value";
        return true;
    }
    return false;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    for (size_t i = 0; i < args.size() && cl.Error.empty(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h")
            cl.Help = true;
        else if (a == "--version")
            cl.Version = true;
        else if (TakeValue(args, i, "--data", cl.DataDir, cl.Error) ||
                 TakeValue(args, i, "--replay", cl.ReplayFile, cl.Error))
            continue;
        else
            cl.Error = "unknown option \"" + a + "\"";
    }
    return cl;
}

CommandLine ParseCommandLine(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseCommandLine(args);
}

std::string UsageText(const std::string& program) {
    return "Usage: " + program +
           " [OPTION]...\n"
           "A falling-block puzzle game for one player, or two over TCP.\n"
           "\n"
           "  --data DIR       read the game data (gfx, sound, music, keys.dat) from DIR\n"
           "  --replay FILE    watch a recorded game\n"
           "  --help           show this help and exit\n"
           "  --version        show the version and exit\n"
           "\n"
           "Saves (keys.cfg, hiscores.dat, hostname.dat) go to the program folder of a\n"
           "build or portable copy when it is writable, else (and for an installed copy)\n"
           "to $XDG_DATA_HOME/vendrix, by default ~/.local/share/vendrix.\n";
}

std::string VersionText() { return std::string("vendrix ") + VENDRIX_VERSION; }

int AnswerCommandLine(const CommandLine& cl, const std::string& program) {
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
